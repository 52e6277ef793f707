/*
 * Adapts engine datasets and queries to the record interface that a report's detail band walks.
 */
#include "report/record_source.h"

#include "platform/engine/dataset.h"
#include "platform/engine/query.h"

namespace report {

void DatasetSource::beginRun()
{
    // -1 marks an inactive dataset, so endRun leaves its position alone.
    savedPosition_ = ds_.active() ? ds_.recNo() : -1;
    // Paired with enableControls in endRun.
    ds_.disableControls();
}

void DatasetSource::endRun()
{
    if (ds_.active() && savedPosition_ >= 0)
        ds_.setRecNo(savedPosition_);
    ds_.enableControls();
}

void DatasetSource::first() { ds_.first(); }
void DatasetSource::next() { ds_.next(); }
bool DatasetSource::eof() const { return !ds_.active() || ds_.eof(); }
int DatasetSource::count() const { return ds_.active() ? ds_.recordCount() : 0; }

QVariant DatasetSource::value(const QString& field) const
{
    if (!ds_.active())
        return {};
    return ds_.fieldByName(field).value();
}

void QuerySource::first()
{
    // An inactive query is opened instead of rewound.
    if (q_.active())
        q_.first();
    else
        q_.open();
}

void QuerySource::next() { q_.next(); }
bool QuerySource::eof() const { return !q_.active() || q_.eof(); }

QVariant QuerySource::value(const QString& field) const
{
    // Past the last row no field is read.
    if (!q_.active() || q_.eof())
        return {};
    return q_.fieldByName(field).value();
}

} // namespace report
