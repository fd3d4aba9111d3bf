#include "db/database.h"

#include "base/apperror.h"
#include "db/changeobserver.h"
#include "db/newtablefile.h"
#include "db/tabledef.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <exception>

#include <sqlite3.h>

namespace {

QString quoted(const QString& identifier)
{
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

QString sqlType(const FieldDef& field)
{
    switch (field.type) {
    case FieldType::AutoInc:
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL");
    case FieldType::Integer:
        return QStringLiteral("INTEGER");
    case FieldType::Text:
        return QStringLiteral("VARCHAR(%1)").arg(field.size);
    case FieldType::DateTime:
    case FieldType::Date:
        return QStringLiteral("DATETIME");
    case FieldType::Blob:
        return QStringLiteral("BLOB");
    }
    return {};
}

// A file: URI that opens an existing file read-write and never creates one.
QString readWriteUri(const QString& path)
{
    return QStringLiteral("file:") + QString::fromUtf8(QUrl::toPercentEncoding(path, "/")) +
           QStringLiteral("?mode=rw");
}

// How long a save waits for another copy of the program to finish its write. Its longest
// writes (a shift or a renumbering of every task of a large project, a cascade) take well
// under this; a save that still cannot write says so and what to do.
const int kBusyTimeoutMs = 15000;

// The engine's own rule for folding the write-ahead log back into the file, kept while our
// hook takes the place of the engine's.
const int kWalCheckpointFrames = 1000;

RowImage rowImage(sqlite3* connection, int (*valueAt)(sqlite3*, int, sqlite3_value**))
{
    RowImage image(sqlite3_preupdate_count(connection));
    for (int i = 0; i < image.size(); ++i) {
        sqlite3_value* value = nullptr;
        if (valueAt(connection, i, &value) == SQLITE_OK && value)
            image[i] = StoredValue::fromValue(value);
    }
    return image;
}

} // namespace

Database::Database(QString databaseName) : m_databaseName(std::move(databaseName)) {}

Database::~Database()
{
    disconnect();
}

void Database::setDirectory(const QString& directory)
{
    if (directory == m_directory)
        return;
    disconnect();
    m_directory = directory;
}

void Database::disconnect()
{
    for (sqlite3_stmt* statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
    m_statements.clear();
    m_schemas.clear();
    m_columns.clear();
    m_dataVersions.clear();
    m_transactionDepth = 0;
    if (m_connection) {
        sqlite3_close_v2(m_connection);
        m_connection = nullptr;
        if (m_observer)
            m_observer->disconnected();
    }
}

QString Database::tableFilePath(const QString& tableName) const
{
    return QDir(m_directory).filePath(tableName + QStringLiteral(".dat"));
}

bool Database::tableFileExists(const QString& tableName) const
{
    return QFileInfo::exists(tableFilePath(tableName));
}

bool Database::createTable(const TableDef& def)
{
    QStringList columns;
    for (const FieldDef& field : def.fields) {
        if (!field.calculated)
            columns << quoted(field.name) + QLatin1Char(' ') + sqlType(field) +
                           (field.required && field.type != FieldType::AutoInc ? QStringLiteral(" NOT NULL")
                                                                               : QString());
    }
    QString sql =
        QStringLiteral("CREATE TABLE %1 (%2);").arg(quoted(def.name), columns.join(QStringLiteral(", ")));
    for (const IndexDef& index : def.indexes) {
        QStringList fields;
        for (const QString& f : index.fields)
            fields << quoted(f) + QStringLiteral(" ASC");
        sql += QStringLiteral(" CREATE %1INDEX %2 ON %3 (%4);")
                   .arg(index.unique || index.primary ? QStringLiteral("UNIQUE ") : QString(),
                        quoted(index.name), quoted(def.name), fields.join(QStringLiteral(", ")));
    }
    return NewTableFile::create(tableFilePath(def.name), sql);
}

void Database::openConnection()
{
    if (m_connection)
        return;
    // The connection's own main database lives in memory; every table file is attached to
    // it, so each file is opened the same careful way. Only the user-interface thread ever
    // uses it, so SQLite need not take its mutex at every call (each column of each row read
    // would otherwise lock and unlock it).
    int rc = sqlite3_open_v2(":memory:", &m_connection,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errstr(rc));
        disconnect();
        throw AppError(QStringLiteral("データベース %1 に接続できません: %2").arg(m_databaseName, message));
    }
    sqlite3_busy_timeout(m_connection, kBusyTimeoutMs);
    sqlite3_extended_result_codes(m_connection, 1);
    // A name in double quotes is a column, never a text: a file that lacks a column must
    // fail, not read that column as its own name.
    sqlite3_db_config(m_connection, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_connection, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // The write-ahead log reports a commit only once it is on disk; the commit hook would
    // report it before it is tried, and is left to whoever needs to refuse commits.
    sqlite3_preupdate_hook(m_connection, &Database::rowChanging, this);
    sqlite3_wal_hook(m_connection, &Database::walCommitted, this);
    sqlite3_rollback_hook(m_connection, &Database::rolledBack, this);
}

QString Database::tableOfSchema(const char* schema) const
{
    const QString name = QString::fromUtf8(schema);
    for (auto it = m_schemas.cbegin(); it != m_schemas.cend(); ++it)
        if (it.value() == name)
            return it.key();
    return {};
}

void Database::rowChanging(void* database, sqlite3* connection, int operation, const char* schema,
                           const char* table, qint64 oldKey, qint64 newKey)
{
    auto* self = static_cast<Database*>(database);
    if (!self->m_observer)
        return;
    const QString tableName = self->tableOfSchema(schema);
    if (tableName.isEmpty() || tableName != QString::fromUtf8(table))
        return;
    RowChange change;
    change.table = tableName;
    if (operation != SQLITE_INSERT)
        change.before = rowImage(connection, &sqlite3_preupdate_old);
    if (operation != SQLITE_DELETE)
        change.after = rowImage(connection, &sqlite3_preupdate_new);
    if (operation == SQLITE_UPDATE && oldKey != newKey) {
        // A row that changes its key leaves one key and takes another.
        RowChange gone = change;
        gone.key = oldKey;
        gone.after.reset();
        self->m_observer->rowChanging(std::move(gone));
        change.before.reset();
    }
    change.key = operation == SQLITE_DELETE ? oldKey : newKey;
    self->m_observer->rowChanging(std::move(change));
}

int Database::walCommitted(void* database, sqlite3* connection, const char* schema, int walFrames)
{
    if (walFrames >= kWalCheckpointFrames)
        sqlite3_wal_checkpoint(connection, schema);
    auto* self = static_cast<Database*>(database);
    const QString tableName = self->tableOfSchema(schema);
    if (self->m_observer && !tableName.isEmpty())
        self->m_observer->committed(tableName);
    return SQLITE_OK;
}

void Database::rolledBack(void* database)
{
    auto* self = static_cast<Database*>(database);
    if (self->m_observer)
        self->m_observer->rolledBack();
}

void Database::requireWritable(const QString& tableName) const
{
    // Checked before the engine touches the file: opened read-only, it would make its
    // companion files read-only too, and saves would keep failing after the user has made
    // the data file writable again.
    const QString path = tableFilePath(tableName);
    for (const QString& file : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")}) {
        const QFileInfo info(file);
        if (info.exists() && !info.isWritable())
            throw AppError(QStringLiteral("データファイル %1 は読み取り専用のため、開けません。"
                                          "書き込みを許可してから、もう一度起動してください。")
                               .arg(QDir::toNativeSeparators(file)));
    }
    if (!QFileInfo(m_directory).isWritable())
        throw AppError(QStringLiteral("データフォルダー %1 は読み取り専用のため、データを開けません。"
                                      "書き込みを許可してから、もう一度起動してください。")
                           .arg(QDir::toNativeSeparators(m_directory)));
}

void Database::attachTable(const TableDef& def)
{
    const QString& tableName = def.name;
    if (m_schemas.contains(tableName))
        return;
    const QString path = tableFilePath(tableName);
    if (!QFileInfo(path).isFile())
        throw AppError(QStringLiteral("テーブル %1 のファイルが見つかりません: %2").arg(tableName, path));
    requireWritable(tableName);
    openConnection();

    const QString schema = QStringLiteral("db_") + tableName;
    sqlite3_stmt* attach = nullptr;
    sqlite3_prepare_v2(m_connection, "ATTACH DATABASE ?1 AS ?2", -1, &attach, nullptr);
    const QByteArray uri = readWriteUri(path).toUtf8();
    const QByteArray schemaUtf8 = schema.toUtf8();
    sqlite3_bind_text(attach, 1, uri.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(attach, 2, schemaUtf8.constData(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(attach);
    sqlite3_finalize(attach);
    auto failOpen = [&](const QString& reason) -> void {
        // Detach again so that nothing of the broken file stays in the connection.
        m_columns.remove(tableName);
        sqlite3_exec(m_connection,
                     QStringLiteral("DETACH DATABASE %1").arg(quoted(schema)).toUtf8().constData(), nullptr,
                     nullptr, nullptr);
        throw AppError(QStringLiteral("テーブル %1 を開けません: %2 (%3)").arg(tableName, reason, path));
    };
    if (rc != SQLITE_DONE)
        failOpen(lastError());
    // The engine falls back to reading only when it may not write; nothing has been read yet.
    if (sqlite3_db_readonly(m_connection, schemaUtf8.constData()) == 1)
        failOpen(QStringLiteral("ファイルが読み取り専用です"));

    // Read the schema before anything could write: a file that is not a database, is damaged
    // or empty, lacks the table or one of its columns is reported here and left untouched,
    // in the journal mode it had.
    const QString problem = schemaProblem(def, schema);
    if (!problem.isEmpty())
        failOpen(problem);

    char* error = nullptr;
    const QString pragmas =
        QStringLiteral("PRAGMA %1.journal_mode=WAL; PRAGMA %1.synchronous=FULL;").arg(quoted(schema));
    rc = sqlite3_exec(m_connection, pragmas.toUtf8().constData(), nullptr, nullptr, &error);
    sqlite3_free(error);
    if (rc != SQLITE_OK)
        failOpen(lastError());
    m_schemas.insert(tableName, schema);
    m_dataVersions.insert(schema, dataVersion(schema));
}

QString Database::schemaProblem(const TableDef& def, const QString& schema)
{
    sqlite3_stmt* statement = nullptr;
    const QString sql = QStringLiteral("SELECT name FROM pragma_table_info(?1, ?2)");
    if (sqlite3_prepare_v2(m_connection, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return lastError();
    }
    const QByteArray nameUtf8 = def.name.toUtf8();
    const QByteArray schemaUtf8 = schema.toUtf8();
    sqlite3_bind_text(statement, 1, nameUtf8.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, schemaUtf8.constData(), -1, SQLITE_TRANSIENT);
    QStringList present;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        present << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    const QString readError = rc == SQLITE_DONE ? QString() : lastError();
    sqlite3_finalize(statement);
    if (!readError.isEmpty())
        return readError;
    if (present.isEmpty())
        return QStringLiteral("テーブルの定義がありません");

    QStringList missing;
    for (const FieldDef& field : def.fields) {
        if (!field.calculated && !present.contains(field.name, Qt::CaseInsensitive))
            missing << field.name;
    }
    if (!missing.isEmpty())
        return QStringLiteral("列 %1 がありません").arg(missing.join(QStringLiteral(", ")));
    m_columns.insert(def.name, present);
    return {};
}

sqlite3_stmt* Database::cachedStatement(const QString& sql)
{
    if (sqlite3_stmt* statement = m_statements.value(sql)) {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return statement;
    }
    if (!m_connection)
        throw AppError(QStringLiteral("データベース %1 は接続されていません").arg(m_databaseName));
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_connection, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        throwLastError(QString());
    }
    m_statements.insert(sql, statement);
    return statement;
}

void Database::execute(const QString& sql)
{
    if (!m_connection)
        throw AppError(QStringLiteral("データベース %1 は接続されていません").arg(m_databaseName));
    char* error = nullptr;
    const int rc = sqlite3_exec(m_connection, sql.toUtf8().constData(), nullptr, nullptr, &error);
    sqlite3_free(error);
    if (rc != SQLITE_OK)
        throwLastError(QString());
}

QString Database::lastError() const
{
    if (!m_connection)
        return QStringLiteral("データベースは接続されていません");
    const int code = sqlite3_extended_errcode(m_connection);
    const int systemError = sqlite3_system_errno(m_connection);
    const bool ioError = (code & 0xff) == SQLITE_IOERR || (code & 0xff) == SQLITE_CANTOPEN;
    if ((code & 0xff) == SQLITE_FULL || code == SQLITE_IOERR_SHMSIZE || code == SQLITE_IOERR_SHMMAP ||
        (ioError && (systemError == ENOSPC || systemError == EDQUOT)))
        return QStringLiteral("データフォルダー %1 のあるディスクに空きがないため、書き込めませんでした。"
                              "空きを作ってから、もう一度お試しください。")
            .arg(QDir::toNativeSeparators(m_directory));
    if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED)
        return QStringLiteral("データファイルは別のプログラム (Tavimolen の別のコピーなど) が使用中です。"
                              "しばらくしてから、もう一度お試しください。");
    if ((code & 0xff) == SQLITE_READONLY)
        return QStringLiteral("データフォルダー %1 のファイルに書き込めません (読み取り専用です)。")
            .arg(QDir::toNativeSeparators(m_directory));
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)
        return QStringLiteral("キー違反です。同じキーを持つレコードが既にあります (%1)")
            .arg(QString::fromUtf8(sqlite3_errmsg(m_connection)));
    return QString::fromUtf8(sqlite3_errmsg(m_connection));
}

void Database::throwLastError(const QString& context) const
{
    throw AppError(context.isEmpty() ? lastError() : context + QStringLiteral(": ") + lastError());
}

qint64 Database::lastAutoIncValue(const QString& tableName)
{
    const QString schema = m_schemas.value(tableName);
    if (schema.isEmpty())
        return 0;
    sqlite3_stmt* statement = cachedStatement(
        QStringLiteral("SELECT seq FROM %1.sqlite_sequence WHERE name=?1").arg(quoted(schema)));
    const QByteArray name = tableName.toUtf8();
    sqlite3_bind_text(statement, 1, name.constData(), -1, SQLITE_TRANSIENT);
    const int rc = sqlite3_step(statement);
    qint64 value = 0;
    if (rc == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    else if (rc != SQLITE_DONE)
        throwLastError(QString());
    sqlite3_reset(statement);
    return value;
}

void Database::beginTransaction()
{
    if (m_transactionDepth == 0 && m_connection) {
        execute(QStringLiteral("BEGIN IMMEDIATE"));
        // The write lock is held from here; what another copy saved before it is read now,
        // so that the operation works on the rows as they are.
        if (changedElsewhere()) {
            try {
                notifyReloadListeners(true);
            } catch (...) {
                execute(QStringLiteral("ROLLBACK"));
                throw;
            }
        }
    }
    ++m_transactionDepth;
}

qint64 Database::dataVersion(const QString& schema)
{
    sqlite3_stmt* statement = cachedStatement(QStringLiteral("PRAGMA %1.data_version").arg(quoted(schema)));
    const int rc = sqlite3_step(statement);
    const qint64 version = rc == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
    sqlite3_reset(statement);
    if (rc != SQLITE_ROW)
        throwLastError(QString());
    return version;
}

bool Database::changedElsewhere()
{
    bool changed = false;
    for (auto it = m_dataVersions.begin(); it != m_dataVersions.end(); ++it) {
        const qint64 version = dataVersion(it.key());
        if (version != it.value()) {
            it.value() = version;
            changed = true;
        }
    }
    return changed;
}

void Database::followOtherConnections()
{
    if (m_transactionDepth > 0 || !m_connection)
        return;
    if (changedElsewhere())
        notifyReloadListeners(true);
}

void Database::commitTransaction()
{
    if (m_transactionDepth == 0)
        return;
    if (--m_transactionDepth > 0 || !m_connection)
        return;
    const QString undone =
        QStringLiteral("変更をディスクに書き込めなかったため、この操作の変更は取り消されました");
    // Out of the transaction before COMMIT: the engine ended it the only way it does by
    // itself, by rolling it back (a full disk, an I/O error).
    if (sqlite3_get_autocommit(m_connection))
        throw AppError(undone);
    try {
        execute(QStringLiteral("COMMIT"));
    } catch (const AppError& error) {
        throw AppError(undone + QStringLiteral(" (") + error.message() + QLatin1Char(')'));
    }
}

void Database::rollbackTransaction()
{
    m_transactionDepth = 0;
    if (m_connection && !sqlite3_get_autocommit(m_connection))
        sqlite3_exec(m_connection, "ROLLBACK", nullptr, nullptr, nullptr);
    // Runs while an error is on its way: a listener that fails leaves its rows as they are
    // rather than ending the program.
    notifyReloadListeners(false);
}

void Database::notifyReloadListeners(bool throwFirstError)
{
    std::exception_ptr firstError;
    for (const auto& [id, listener] : std::vector(m_reloadListeners)) {
        try {
            listener();
        } catch (...) {
            if (!firstError)
                firstError = std::current_exception();
        }
    }
    if (firstError && throwFirstError)
        std::rethrow_exception(firstError);
}

int Database::addReloadListener(std::function<void()> listener)
{
    m_reloadListeners.emplace_back(++m_nextListenerId, std::move(listener));
    return m_nextListenerId;
}

void Database::removeReloadListener(int id)
{
    std::erase_if(m_reloadListeners, [id](const auto& entry) { return entry.first == id; });
}

TransactionScope::TransactionScope(Database& database) : m_database(database)
{
    m_database.beginTransaction();
}

TransactionScope::~TransactionScope() noexcept(false)
{
    try {
        m_database.commitTransaction();
    } catch (const AppError&) {
        m_database.rollbackTransaction();
        if (std::uncaught_exceptions() == 0)
            throw;
    }
}
