#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <sqlcipher/sqlite3.h>
#include <vector>

namespace engine {

class Session;

// A result column of a query.
class QueryField {
public:
    QueryField(QString name, const QVariant* value) : name_(std::move(name)), value_(value) {}
    const QString& name() const { return name_; }
    QVariant value() const { return *value_; }
    bool isNull() const { return !value_->isValid() || value_->isNull(); }
    double asFloat() const { return isNull() ? 0.0 : value_->toDouble(); }
    qint64 asInteger() const { return isNull() ? 0 : value_->toLongLong(); }
    QString asString() const { return isNull() ? QString() : value_->toString(); }

private:
    QString name_;
    const QVariant* value_;
};

// An SQL statement with named parameters (":PANIO") over the session's tables. Table names
// may carry their file extension ("DETALLE.DB"); names are matched without regard to case.
// `open` reads the whole result (queries here return a few rows: a maximum, two sums, the
// distinct CUITs of a month) and moves forward over it; `execSql` changes rows.
class Query : public QObject {
    Q_OBJECT
public:
    Query(Session& session, QString name, QObject* parent = nullptr);
    ~Query() override;

    const QString& name() const { return name_; }
    void setSql(const QStringList& lines);
    const QStringList& sql() const { return lines_; }
    QStringList paramNames() const { return paramOrder_; }
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const { return params_.value(name.toUpper()); }

    void open();
    void close();
    bool active() const { return active_; }
    void setActive(bool on) { on ? open() : close(); }
    int execSql(); // returns the number of rows changed

    bool eof() const { return eof_; }
    bool isEmpty() const { return empty_; }
    void next();
    void first(); // runs the statement again from its first row
    const QueryField& fieldByName(const QString& name) const;
    int fieldCount() const { return int(columns_.size()); }

private:
    QString translated() const;
    QStringList tablesOf(const QString& sql) const;
    void acquireTables();
    void releaseTables();
    sqlite3_stmt* prepareBound();
    void finalize();
    void step();
    void readAll();

    Session& session_;
    QString name_;
    QStringList lines_;
    QStringList paramOrder_;
    QHash<QString, QVariant> params_;
    QStringList acquired_;
    QStringList tables_;
    bool tablesKnown_ = false;
    sqlite3_stmt* stmt_ = nullptr;
    bool active_ = false;
    bool eof_ = true;
    bool empty_ = true;
    std::vector<QVariant> row_;
    std::vector<std::vector<QVariant>> rows_;
    size_t pos_ = 0;
    std::vector<QueryField> columns_;
};

} // namespace engine
