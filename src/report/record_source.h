#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <vector>

namespace engine {
class Dataset;
class Query;
} // namespace engine

namespace report {

// Records a report reads: data fields read the current record; the report's detail band moves
// through them one at a time (first, next until eof), so a long listing never needs all its
// records at once.
class RecordSource {
public:
    virtual ~RecordSource() = default;

    // Around one print run of a report whose detail band goes through these records.
    virtual void beginRun() {}
    virtual void endRun() {}

    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // Number of records when known cheaply, else -1 (the pages are then not counted ahead).
    virtual int count() const { return -1; }

    // A field of the current record; an invalid QVariant when there is none.
    virtual QVariant value(const QString& field) const = 0;
};

// The rows of a dataset in its order, under its filter and master link. A print run keeps the
// dataset's controls quiet and puts its current row back afterwards.
class DatasetSource : public RecordSource {
public:
    explicit DatasetSource(engine::Dataset& ds) : ds_(ds) {}
    void beginRun() override;
    void endRun() override;
    void first() override;
    void next() override;
    bool eof() const override;
    int count() const override;
    QVariant value(const QString& field) const override;

private:
    engine::Dataset& ds_;
    int savedPosition_ = -1;
};

// The rows of an open query; `first` runs it again.
class QuerySource : public RecordSource {
public:
    explicit QuerySource(engine::Query& q) : q_(q) {}
    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString& field) const override;

private:
    engine::Query& q_;
};

// Records given as a list of field maps.
class RowsSource : public RecordSource {
public:
    explicit RowsSource(std::vector<QVariantMap> rows = {}) : rows(std::move(rows)) {}
    std::vector<QVariantMap> rows;
    void first() override { pos_ = 0; }
    void next() override
    {
        if (pos_ < rows.size())
            ++pos_;
    }
    bool eof() const override { return pos_ >= rows.size(); }
    int count() const override { return int(rows.size()); }
    QVariant value(const QString& field) const override { return eof() ? QVariant() : rows[pos_].value(field); }

private:
    size_t pos_ = 0;
};

} // namespace report
