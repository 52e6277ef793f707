#pragma once

#include "platform/engine/table_def.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <sqlcipher/sqlite3.h>
#include <vector>

namespace engine {

// A database session: one connection over the table files of an alias folder, the table
// passwords it knows, the referential links it enforces and its transactions.
//
// Every table file is attached to the connection under the name of its table while some
// dataset or query uses it, and detached when none does, so closed tables leave their files
// free (backup, restore and repair work on closed files). Files joined by a link are attached
// together, and the link is enforced with temporary triggers across the files.
class Session : public QObject {
    Q_OBJECT
public:
    explicit Session(QString name, QObject* parent = nullptr);
    ~Session() override;

    const QString& name() const { return name_; }

    // The alias whose folder holds the tables.
    void setDatabaseName(const QString& alias) { alias_ = alias; }
    const QString& databaseName() const { return alias_; }
    // A folder given directly, without an alias (laying out a new database, tools).
    void setDirectory(const QString& folder) { directory_ = folder; }
    QString folder() const;

    bool active() const { return active_; }
    // Deactivating closes every dataset and query of the session and frees the files.
    void setActive(bool on);

    void addPassword(const QString& password);
    void removeAllPasswords();
    const QStringList& passwords() const { return passwords_; }

    void setLinks(std::vector<LinkDef> links)
    {
        links_ = std::move(links);
        closures_.clear();
        masterChecks_.clear();
    }
    const std::vector<LinkDef>& links() const { return links_; }

    // Attaches the file `fileName` (and the files linked to it) while the caller uses it; returns
    // the schema name under which its table is reachable. Throws EngineError.
    QString acquire(const QString& fileName);
    void release(const QString& fileName);
    bool isAttached(const QString& fileName) const;

    // Refuses (9733) a new row of `fileName` whose link fields name a master row that does not
    // exist. New rows are checked here rather than by a trigger: a trigger would make every
    // insertion keep a statement journal. Changes of existing rows are checked by triggers.
    void checkMasters(const QString& fileName, const std::function<QVariant(const QString&)>& value);

    // The table name inside the file; the file name matched without regard to case.
    QString tableOf(const QString& fileName) const;

    sqlite3* connection() const { return db_; }
    // A prepared statement kept for the life of the attachment; reset before it is returned.
    sqlite3_stmt* prepare(const QString& sql);

    // Transactions nest: only the outermost one commits. A failure inside rolls the whole
    // group back.
    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return depth_ > 0; }

    // Bumped each time rows of a table change through this session: datasets and look-ups
    // use it to know when what they keep is stale.
    quint64 version(const QString& schema) const { return versions_.value(schema.toLower()); }
    void touch(const QString& schema);

Q_SIGNALS:
    void aboutToDeactivate();
    // Statements prepared outside the session's cache must be finalized now.
    void statementsExpiring();
    void tableChanged(const QString& schema);

private:
    void openConnection();
    void closeConnection();
    void attachOne(const QString& fileName);
    void detachOne(const QString& key);
    void createTriggers();
    void dropTriggers(const QString& key);
    void finalizeStatements();
    const QStringList& closure(const QString& fileName) const;
    const QString& lowerName(const QString& name) const;

    struct Attached {
        QString schema; // == table name
        QString path;
        int refs = 0;
    };

    QString name_;
    QString alias_;
    QString directory_;
    bool active_ = true;
    QStringList passwords_;
    std::vector<LinkDef> links_;
    sqlite3* db_ = nullptr;
    QString mainPath_;
    std::map<QString, Attached> attached_; // key: lower-case file name
    QHash<QString, sqlite3_stmt*> statements_;
    QHash<QString, quint64> versions_;
    mutable QHash<QString, QStringList> closures_;
    mutable QHash<QString, QString> lower_;
    QHash<QString, QString> masterChecks_;
    QStringList staleSchemas_;
    int depth_ = 0;
    bool failed_ = false;
};

// Runs a group of changes as one transaction; rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Session& s) : s_(s) { s_.beginTransaction(); }
    ~Transaction()
    {
        if (!done_) {
            try {
                s_.rollback();
            } catch (...) {
            }
        }
    }
    void commit()
    {
        done_ = true;
        s_.commit();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Session& s_;
    bool done_ = false;
};

} // namespace engine
