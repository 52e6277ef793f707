#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace widgets {

// When a control refuses to let the focus go (its value was refused), the mouse click that
// tried to take the focus elsewhere must not act either: a button clicked while leaving a
// refused field is not pressed. Called while the click's press is being delivered (the focus
// left by the mouse), it swallows that press and its release, delivered to any widget but
// `keeper`, and removes itself after the release.
class ClickGuard : public QObject {
    Q_OBJECT
public:
    static void swallowPendingClick(QWidget* keeper);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ClickGuard(QWidget* keeper);
    QPointer<QWidget> keeper_;
};

} // namespace widgets
