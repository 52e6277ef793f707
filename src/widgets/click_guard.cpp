#include "widgets/click_guard.h"

#include <QApplication>
#include <QEvent>

namespace widgets {

ClickGuard::ClickGuard(QWidget* keeper) : QObject(keeper), keeper_(keeper) {}

void ClickGuard::swallowPendingClick(QWidget* keeper)
{
    // A message shown while the focus was leaving may have taken the release already: with no
    // button down, the click is over and there is nothing left to swallow.
    if (!keeper || QApplication::mouseButtons() == Qt::NoButton)
        return;
    auto* guard = new ClickGuard(keeper);
    qApp->installEventFilter(guard);
}

bool ClickGuard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        if (watched == keeper_ || !watched->isWidgetType())
            return false;
        if (event->type() == QEvent::MouseButtonRelease) {
            qApp->removeEventFilter(this);
            deleteLater();
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace widgets
