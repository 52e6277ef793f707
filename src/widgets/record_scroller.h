#pragma once

#include "platform/engine/dataset.h"

#include <QPointer>
#include <QWidget>

class QScrollBar;
class QToolButton;

namespace widgets {

// Moves a dataset one record at a time: first, prior, next and last buttons, and optionally a
// horizontal scroll bar over all the records. The screen shows the record's fields in
// read-only controls beside it. Buttons that cannot move (at the first or last record, or with
// no records) are disabled.
class RecordScroller : public QWidget {
    Q_OBJECT
public:
    explicit RecordScroller(QWidget* parent = nullptr);
    explicit RecordScroller(engine::Dataset* dataset, QWidget* parent = nullptr);

    void setDataset(engine::Dataset* dataset);
    void setDataSource(const engine::DataSource& source);
    engine::Dataset* dataset() const { return dataset_; }

    void setScrollBarVisible(bool visible);
    void setButtonsVisible(bool visible);

    QToolButton* firstButton() const { return first_; }
    QToolButton* priorButton() const { return prior_; }
    QToolButton* nextButton() const { return next_; }
    QToolButton* lastButton() const { return last_; }
    QScrollBar* scrollBar() const { return bar_; }

private:
    void refresh();
    void move(int position);

    QPointer<engine::Dataset> dataset_;
    std::vector<QMetaObject::Connection> connections_;
    QToolButton* first_;
    QToolButton* prior_;
    QToolButton* next_;
    QToolButton* last_;
    QScrollBar* bar_;
    bool refreshing_ = false;
};

} // namespace widgets
