/*
 * Commits pending text throughout a widget and its descendants, stopping at the first refusal; a
 * null root succeeds.
 */
#include "widgets/data_control.h"

#include <QWidget>

namespace widgets {

bool commitPendingEdits(QWidget* root)
{
    if (!root)
        return true;
    QList<QWidget*> all{root};
    all += root->findChildren<QWidget*>();
    for (QWidget* w : all)
        if (auto* c = dynamic_cast<DataControl*>(w); c && c->hasPendingEdit() && !c->commitPending())
            return false;
    return true;
}

} // namespace widgets
