#include "widgets/enter_as_tab.h"

#include "widgets/db_grid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace widgets {

EnterAsTab::EnterAsTab(QWidget* root) : QObject(root), root_(root) {}

EnterAsTab* EnterAsTab::install(QWidget* root)
{
    if (!root)
        return nullptr;
    if (auto* existing = root->findChild<EnterAsTab*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    auto* filter = new EnterAsTab(root);
    // On the application, so it sees the key before the focused control (a button would press
    // itself, a dialog would press its default button).
    qApp->installEventFilter(filter);
    return filter;
}

void EnterAsTab::focusNext(QWidget* root)
{
    if (!root)
        return;
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(root->window(), &tab);
}

bool EnterAsTab::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !root_ || !watched->isWidgetType())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    auto* w = static_cast<QWidget*>(watched);
    // Only the focus widget's own delivery; the same event propagating to parents is ignored.
    if (w != QApplication::focusWidget() && !(w->focusProxy() && w->focusProxy() == QApplication::focusWidget()))
        return false;
    if (w->window() != root_->window() || !(root_ == w || root_->isAncestorOf(w)))
        return false;
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (p->property(DbGrid::kOwnsEnterProperty).toBool())
            return false;
        if (p == root_)
            break;
    }
    focusNext(root_);
    return true;
}

} // namespace widgets
