#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class ChangeObserver;
struct sqlite3;
struct sqlite3_stmt;
struct TableDef;

// The embedded database: one SQLite connection over a directory in which every table is a
// file of its own ("<table>.dat"). The first table opened becomes the connection's main
// database and each further one is attached to it, so one query can read them all.
//
// Existing files are only ever opened read-write without the create flag, and a file that
// is not a database of the expected table is reported, never written: a user's damaged file
// must stay as it is.
class Database
{
public:
    explicit Database(QString databaseName);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& databaseName() const { return m_databaseName; }
    const QString& directory() const { return m_directory; }
    void setDirectory(const QString& directory);

    // Closes the connection; every statement handed out before becomes invalid. Disconnecting
    // a database that is not connected does nothing.
    void disconnect();
    bool isConnected() const { return m_connection != nullptr; }

    QString tableFilePath(const QString& tableName) const;
    bool tableFileExists(const QString& tableName) const;

    // Makes a new, empty table file from its definition; it appears under its name only
    // when complete (see NewTableFile). Returns false when a file of that name was there
    // first, made meanwhile by another copy of the program: that file is used as it is,
    // never overwritten. Throws AppError when the file cannot be made.
    bool createTable(const TableDef& def);

    // Throws AppError naming the file or folder when the table's file, its companion files
    // or the data folder may not be written.
    void requireWritable(const QString& tableName) const;

    // Makes the table's existing file part of the connection and checks, before anything
    // is read or written, that it may be written and holds the table with every stored
    // column of the definition. Throws AppError when the file cannot be used; the file is
    // then left as it was.
    void attachTable(const TableDef& def);
    bool isAttached(const QString& tableName) const { return m_schemas.contains(tableName); }
    // The schema name under which the table's file is attached ("main" for the first).
    QString schemaOf(const QString& tableName) const { return m_schemas.value(tableName); }

    // The stored columns of the attached table's file, in their order there.
    QStringList storedColumns(const QString& tableName) const { return m_columns.value(tableName); }

    // Every row written through this connection to an attached table, and the end of each
    // transaction, are reported to the observer (one at most; nullptr removes it).
    void setChangeObserver(ChangeObserver* observer) { m_observer = observer; }

    sqlite3* connection() const { return m_connection; }
    // A prepared statement kept for the life of the connection; throws AppError on failure.
    sqlite3_stmt* cachedStatement(const QString& sql);
    void execute(const QString& sql);
    // The engine's last error as the text the user is shown.
    QString lastError() const;
    [[noreturn]] void throwLastError(const QString& context) const;

    // The last value the table's auto-increment counter handed out (0 when none yet).
    qint64 lastAutoIncValue(const QString& tableName);

    // Transactions nest; only the outermost begin and commit reach the engine. A commit
    // throws when the engine has already undone the transaction by itself (a full disk, an
    // I/O error), since its saves are then not on disk.
    void beginTransaction();
    void commitTransaction();
    // Ends an open transaction without its changes (after a failed commit).
    void rollbackTransaction();

    // Called whenever rows held in memory may no longer be what the files hold: after every
    // rollback, and when another connection (another copy of the program) changed a file.
    // Listeners are called in the order they were added. Returns an id for removing it.
    int addReloadListener(std::function<void()> listener);
    void removeReloadListener(int id);

    // Outside a transaction: when another connection has committed changes to an attached
    // file since this connection last looked, the reload listeners are called. Cheap when
    // nothing changed. Throws the first error a listener throws, after all have run.
    void followOtherConnections();

private:
    void openConnection();
    // Why the attached file cannot hold the table (no table, a column missing, unreadable),
    // or nothing.
    QString schemaProblem(const TableDef& def, const QString& schema);
    // The table attached under the schema name, or nothing for the connection's own ones.
    QString tableOfSchema(const char* schema) const;
    static void rowChanging(void* database, sqlite3* connection, int operation, const char* schema,
                            const char* table, qint64 oldKey, qint64 newKey);
    static int walCommitted(void* database, sqlite3* connection, const char* schema, int walFrames);
    static void rolledBack(void* database);
    // Whether another connection committed to an attached file since the last look.
    bool changedElsewhere();
    qint64 dataVersion(const QString& schema);
    void notifyReloadListeners(bool throwFirstError);

    QString m_databaseName;
    QString m_directory;
    sqlite3* m_connection = nullptr;
    QHash<QString, QString> m_schemas;
    QHash<QString, QStringList> m_columns;
    ChangeObserver* m_observer = nullptr;
    QHash<QString, sqlite3_stmt*> m_statements;
    int m_transactionDepth = 0;
    std::vector<std::pair<int, std::function<void()>>> m_reloadListeners;
    QHash<QString, qint64> m_dataVersions;
    int m_nextListenerId = 0;
};

// Groups the saves of one multi-row operation into one transaction: one disk sync instead
// of one per row, and a crash part way leaves the rows as they were. The transaction is
// committed however the scope is left, so the saves made before an error stay saved, as
// they would without a transaction, and the error goes on to the caller. A commit that
// fails is rolled back and, unless an error is already on its way, thrown: an operation
// never reports success for saves that did not reach the disk.
class TransactionScope
{
public:
    explicit TransactionScope(Database& database);
    ~TransactionScope() noexcept(false);
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

private:
    Database& m_database;
};
