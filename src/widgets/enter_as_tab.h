#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace widgets {

// Makes Enter (Return or the keypad's Enter) move the focus to the next control of the tab
// chain of a screen, instead of pressing its default button or any other. Works for every
// control inside `root`'s window, buttons included; a widget that owns Enter (the property
// DbGrid::kOwnsEnterProperty set true, on it or on a parent inside the screen) keeps it. Lists
// that drop down and message boxes are other windows and keep their Enter. The filter lives as
// long as `root`.
class EnterAsTab : public QObject {
    Q_OBJECT
public:
    static EnterAsTab* install(QWidget* root);

    // Moves the focus from the current focus widget of `root`'s window to the next control of
    // the tab chain, as Tab does.
    static void focusNext(QWidget* root);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit EnterAsTab(QWidget* root);
    QPointer<QWidget> root_;
};

inline EnterAsTab* installEnterAsTab(QWidget* root) { return EnterAsTab::install(root); }

} // namespace widgets
