/*
 * Shows first, previous, next and last buttons, plus an optional scroll bar, that move a dataset's
 * current record. The dataset's signals call refresh, which enables the buttons and sets the bar's
 * range and value from the record number and count. Clicks and bar moves call move, which sets the
 * record number, reports any error and refreshes. refreshing_ keeps refresh's own changes to the
 * bar from moving the dataset.
 */
#include "widgets/record_scroller.h"

#include "platform/dialogs/dialog_service.h"
#include "platform/engine/dataset.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QToolButton>

namespace widgets {

namespace {
QToolButton* navButton(const QString& text, const QString& tip, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(false);
    // Tab focus only, so clicking a button leaves the focus where it was.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}
} // namespace

RecordScroller::RecordScroller(QWidget* parent)
    : QWidget(parent),
      first_(navButton(QStringLiteral("◀◀"), QStringLiteral("Primero"), this)),
      prior_(navButton(QStringLiteral("◀"), QStringLiteral("Anterior"), this)),
      next_(navButton(QStringLiteral("▶"), QStringLiteral("Siguiente"), this)),
      last_(navButton(QStringLiteral("▶▶"), QStringLiteral("Último"), this)),
      bar_(new QScrollBar(Qt::Horizontal, this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(first_);
    layout->addWidget(prior_);
    layout->addWidget(bar_, 1);
    layout->addWidget(next_);
    layout->addWidget(last_);
    // One step per record: the bar's value is the record number.
    bar_->setPageStep(1);
    bar_->setSingleStep(1);
    bar_->hide();

    connect(first_, &QToolButton::clicked, this, [this] { move(0); });
    // Targets are computed from the current record number when the button is clicked.
    connect(prior_, &QToolButton::clicked, this, [this] { move(dataset_ ? dataset_->recNo() - 1 : 0); });
    connect(next_, &QToolButton::clicked, this, [this] { move(dataset_ ? dataset_->recNo() + 1 : 0); });
    connect(last_, &QToolButton::clicked, this, [this] { move(dataset_ ? dataset_->recordCount() - 1 : 0); });
    // Left goes to the previous record and Right to the next (a scroll bar reverses them).
    bar_->setInvertedControls(false);
    connect(bar_, &QScrollBar::valueChanged, this, [this](int value) {
        // refresh sets the bar's value, which emits valueChanged; this guard keeps that from
        // moving the dataset.
        if (!refreshing_)
            move(value);
    });
    refresh();
}

RecordScroller::RecordScroller(engine::Dataset* dataset, QWidget* parent) : RecordScroller(parent)
{
    setDataset(dataset);
}

void RecordScroller::setDataset(engine::Dataset* dataset)
{
    // Old connections are dropped so a previous dataset no longer drives the buttons.
    for (const auto& c : connections_)
        disconnect(c);
    connections_.clear();
    dataset_ = dataset;
    if (dataset) {
        for (auto signal : {&engine::Dataset::activeChanged, &engine::Dataset::dataChanged, &engine::Dataset::recordChanged,
                            &engine::Dataset::stateChanged})
            connections_.push_back(connect(dataset, signal, this, &RecordScroller::refresh));
    }
    refresh();
}

void RecordScroller::setDataSource(const engine::DataSource& source) { setDataset(source.dataset()); }

void RecordScroller::setScrollBarVisible(bool visible) { bar_->setVisible(visible); }

void RecordScroller::setButtonsVisible(bool visible)
{
    for (QToolButton* b : {first_, prior_, next_, last_})
        b->setVisible(visible);
}

void RecordScroller::refresh()
{
    refreshing_ = true;
    // A dataset whose controls are disabled is shown as empty.
    const bool readable = dataset_ && dataset_->active() && !dataset_->controlsDisabled();
    const int count = readable ? dataset_->recordCount() : 0;
    const int pos = readable ? dataset_->recNo() : -1;
    // For example, with 5 records at position 4, first and prior are enabled but next and last are
    // not, and the bar spans 0 to 4 at 4. With no records, all four buttons are disabled.
    const bool atStart = count == 0 || pos <= 0;
    const bool atEnd = count == 0 || pos >= count - 1;
    first_->setEnabled(!atStart);
    prior_->setEnabled(!atStart);
    next_->setEnabled(!atEnd);
    last_->setEnabled(!atEnd);
    bar_->setEnabled(count > 1);
    bar_->setRange(0, std::max(count - 1, 0));
    bar_->setValue(std::max(pos, 0));
    refreshing_ = false;
}

void RecordScroller::move(int position)
{
    if (!dataset_ || !dataset_->active())
        return;
    try {
        dataset_->setRecNo(position);
    } catch (const std::exception& e) {
        dialogs::reportError(e);
    }
    // Refreshes even after a failed move, so the bar returns to the actual record.
    refresh();
}

} // namespace widgets
