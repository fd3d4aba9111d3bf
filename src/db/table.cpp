#include "db/table.h"

#include "base/apperror.h"
#include "base/cp932.h"
#include "db/database.h"
#include "db/fieldref.h"

#include <QDate>
#include <QScopeGuard>

#include <sqlite3.h>

#include <algorithm>

namespace {

QString quoted(const QString& identifier)
{
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

int digits(const char* p, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return -1;
        value = value * 10 + (p[i] - '0');
    }
    return value;
}

// The stored form "YYYY-MM-DD HH:MM:SS.SSS", read without the cost of a general parser
// because every task row holds several dates.
QVariant parseStoredDateTime(const char* text, int length)
{
    if (length >= 10 && text[4] == '-' && text[7] == '-') {
        const int year = digits(text, 4), month = digits(text + 5, 2), day = digits(text + 8, 2);
        int hour = 0, minute = 0, second = 0, msec = 0;
        bool ok = year > 0 && month > 0 && day > 0;
        if (ok && length >= 16) {
            hour = digits(text + 11, 2);
            minute = digits(text + 14, 2);
            ok = hour >= 0 && minute >= 0;
        }
        if (ok && length >= 19)
            ok = (second = digits(text + 17, 2)) >= 0;
        if (ok && length >= 23)
            ok = (msec = digits(text + 20, 3)) >= 0;
        const QDate date(year, month, day);
        if (ok && date.isValid() && hour < 24 && minute < 60 && second < 60) {
            static const qint64 dayZero = QDate(1899, 12, 30).toJulianDay();
            const qint64 ms = (date.toJulianDay() - dayZero) * DateTime::MsPerDay +
                              ((hour * 60 + minute) * 60 + second) * 1000 + msec;
            return QVariant::fromValue(DateTime::fromMilliseconds(ms));
        }
    }
    try {
        return QVariant::fromValue(DateTime::fromIsoText(QString::fromUtf8(text, length)));
    } catch (const AppError&) {
        return {}; // a date that cannot be read shows as empty rather than failing every read
    }
}

int compareValues(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return int(b.isNull()) - int(a.isNull());
    if (a.typeId() == qMetaTypeId<DateTime>() && b.typeId() == qMetaTypeId<DateTime>()) {
        const qint64 x = a.value<DateTime>().milliseconds(), y = b.value<DateTime>().milliseconds();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString());
    const qint64 x = a.toLongLong(), y = b.toLongLong();
    return x < y ? -1 : (x > y ? 1 : 0);
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return compareValues(a, b) == 0;
}

} // namespace

Table::Table(Database& database, TableDef definition, QObject* parent)
    : QObject(parent), m_database(database), m_def(std::move(definition))
{
    m_key = m_def.keyField();
    m_getText.resize(m_def.fields.size());
    m_setText.resize(m_def.fields.size());
    for (const QString& field : m_def.presentationOrder)
        m_orderFields.push_back(m_def.indexOf(field));
    m_editBuffer = Record(&m_def);
    m_emptyRecord = Record(&m_def);
    m_rollbackListener = m_database.addRollbackListener([this] { reloadAfterRollback(); });
}

Table::~Table()
{
    m_database.removeRollbackListener(m_rollbackListener);
    if (m_master) {
        auto& details = m_master->m_details;
        details.erase(std::remove(details.begin(), details.end(), this), details.end());
    }
    for (Table* detail : m_details)
        detail->m_master = nullptr;
}

bool Table::exists() const
{
    return m_database.tableFileExists(m_def.name);
}

void Table::createTable()
{
    m_database.createTable(m_def);
}

void Table::requireActive() const
{
    if (!isActive())
        throw AppError(QStringLiteral("テーブル %1 は開かれていません").arg(m_def.name));
}

void Table::open()
{
    if (isActive())
        return;
    m_database.attachTable(m_def);
    if (m_master)
        m_masterValue = m_master->isActive() && !m_master->isEmpty()
                            ? m_master->currentRecord().value(m_masterField)
                            : QVariant();
    const std::exception_ptr calcError = loadRows();
    m_state = DataSetState::Browse;
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    m_modified = false;
    m_dirtyFields = 0;
    emitReset();
    scrolled();
    rethrowIf(calcError);
}

void Table::close()
{
    if (!isActive())
        return;
    m_rows.clear();
    m_editBuffer = Record(&m_def);
    m_current = -1;
    m_eof = m_bof = true;
    m_modified = false;
    m_dirtyFields = 0;
    m_state = DataSetState::Inactive;
    emitReset();
}

void Table::setMaster(Table* master, const QString& masterField, const QString& detailField)
{
    Q_ASSERT(master && !m_master);
    m_master = master;
    m_masterField = master->fieldIndex(masterField);
    m_detailField = fieldIndex(detailField);
    master->m_details.push_back(this);
}

std::exception_ptr Table::loadRows()
{
    m_rows.clear();
    if (m_master && m_masterValue.isNull())
        return {}; // a master row without a key (a new one) has no details yet

    QStringList columns;
    for (const FieldDef& field : m_def.fields)
        if (!field.calculated)
            columns << quoted(field.name);
    QStringList order;
    for (int field : m_orderFields)
        order << quoted(m_def.fields[field].name);
    QString sql =
        QStringLiteral("SELECT %1 FROM %2.%3")
            .arg(columns.join(QLatin1Char(',')), quoted(m_database.schemaOf(m_def.name)), quoted(m_def.name));
    if (m_master)
        sql += QStringLiteral(" WHERE %1 = ?1").arg(quoted(m_def.fields[m_detailField].name));
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(QLatin1Char(','));

    sqlite3_stmt* statement = m_database.cachedStatement(sql);
    if (m_master)
        sqlite3_bind_int64(statement, 1, m_masterValue.toLongLong());
    int rc;
    std::exception_ptr calcError;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        Record record = readRow(statement);
        // Every row is held, also one whose calculation failed: the views show all the rows
        // the file holds, and the failure goes to the caller once the read is complete.
        if (std::exception_ptr error = calculateKeepingError(record); error && !calcError)
            calcError = error;
        m_rows.push_back(std::move(record));
    }
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE) {
        m_rows.clear();
        m_database.throwLastError(QStringLiteral("テーブル %1 を読めません").arg(m_def.name));
    }
    return calcError;
}

std::exception_ptr Table::calculateKeepingError(Record& record)
{
    try {
        calculate(record);
    } catch (...) {
        return std::current_exception();
    }
    return {};
}

void Table::rethrowIf(const std::exception_ptr& error)
{
    if (error)
        std::rethrow_exception(error);
}

Record Table::readRow(sqlite3_stmt* statement) const
{
    Record record(&m_def);
    int column = 0;
    for (int i = 0; i < m_def.fields.size(); ++i) {
        const FieldDef& field = m_def.fields[i];
        if (field.calculated)
            continue;
        const int col = column++;
        if (sqlite3_column_type(statement, col) == SQLITE_NULL)
            continue;
        switch (field.type) {
        case FieldType::AutoInc:
        case FieldType::Integer:
            record.setValue(i, int(sqlite3_column_int64(statement, col)));
            break;
        case FieldType::Text:
            record.setValue(
                i, QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, col)),
                                     sqlite3_column_bytes(statement, col)));
            break;
        case FieldType::DateTime:
        case FieldType::Date:
            record.setValue(
                i, parseStoredDateTime(reinterpret_cast<const char*>(sqlite3_column_text(statement, col)),
                                       sqlite3_column_bytes(statement, col)));
            break;
        case FieldType::Blob:
            record.setValue(i, QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, col)),
                                          sqlite3_column_bytes(statement, col)));
            break;
        }
    }
    return record;
}

void Table::calculate(Record& record)
{
    if (!onCalcFields)
        return;
    for (int i = 0; i < m_def.fields.size(); ++i)
        if (m_def.fields[i].calculated)
            record.setValue(i, QVariant());
    onCalcFields(*this, record);
}

void Table::bindValue(sqlite3_stmt* statement, int parameter, int fieldIndex, const QVariant& v) const
{
    if (v.isNull()) {
        sqlite3_bind_null(statement, parameter);
        return;
    }
    switch (m_def.fields[fieldIndex].type) {
    case FieldType::AutoInc:
    case FieldType::Integer:
        sqlite3_bind_int64(statement, parameter, v.toLongLong());
        break;
    case FieldType::Text: {
        const QByteArray utf8 = v.toString().toUtf8();
        sqlite3_bind_text(statement, parameter, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        break;
    }
    case FieldType::DateTime:
    case FieldType::Date: {
        const QByteArray text = v.value<DateTime>().toIsoText().toLatin1();
        sqlite3_bind_text(statement, parameter, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    case FieldType::Blob: {
        const QByteArray bytes = v.toByteArray();
        sqlite3_bind_blob(statement, parameter, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

void Table::bindRecord(sqlite3_stmt* statement, const Record& record, int firstParameter) const
{
    int parameter = firstParameter;
    for (int i = 0; i < m_def.fields.size(); ++i) {
        if (m_def.fields[i].calculated || i == m_key)
            continue;
        bindValue(statement, parameter++, i, record.value(i));
    }
}

void Table::writeInsert(Record& record)
{
    if (m_insertSql.isEmpty()) {
        QStringList columns, parameters;
        int n = 0;
        for (int i = 0; i < m_def.fields.size(); ++i) {
            if (m_def.fields[i].calculated || i == m_key)
                continue;
            columns << quoted(m_def.fields[i].name);
            parameters << QStringLiteral("?%1").arg(++n);
        }
        m_insertSql = QStringLiteral("INSERT INTO %1.%2 (%3) VALUES (%4)")
                          .arg(quoted(m_database.schemaOf(m_def.name)), quoted(m_def.name),
                               columns.join(QLatin1Char(',')), parameters.join(QLatin1Char(',')));
    }
    sqlite3_stmt* statement = m_database.cachedStatement(m_insertSql);
    bindRecord(statement, record, 1);
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE)
        m_database.throwLastError(QString());
    if (m_key >= 0)
        record.setValue(m_key, int(sqlite3_last_insert_rowid(m_database.connection())));
}

const QString& Table::updateSql(quint64 columns)
{
    auto found = m_updateSql.find(columns);
    if (found != m_updateSql.end())
        return *found;
    QStringList assignments;
    int n = 0;
    for (int i = 0; i < m_def.fields.size(); ++i) {
        if (m_def.fields[i].calculated || i == m_key || !(columns & (quint64(1) << i)))
            continue;
        assignments << QStringLiteral("%1=?%2").arg(quoted(m_def.fields[i].name)).arg(++n);
    }
    return *m_updateSql.insert(columns,
                               QStringLiteral("UPDATE %1.%2 SET %3 WHERE %4=?%5")
                                   .arg(quoted(m_database.schemaOf(m_def.name)), quoted(m_def.name),
                                        assignments.join(QLatin1Char(',')), quoted(m_def.fields[m_key].name))
                                   .arg(n + 1));
}

void Table::writeUpdate(const Record& record)
{
    // Only the columns written during this edit are updated: a renumbering writes one
    // integer, not the whole row.
    quint64 columns = 0;
    for (int i = 0; i < m_def.fields.size(); ++i)
        if (!m_def.fields[i].calculated && i != m_key && (m_dirtyFields & (quint64(1) << i)))
            columns |= quint64(1) << i;
    if (columns == 0)
        return;
    sqlite3_stmt* statement = m_database.cachedStatement(updateSql(columns));
    int parameter = 1;
    for (int i = 0; i < m_def.fields.size(); ++i)
        if (columns & (quint64(1) << i))
            bindValue(statement, parameter++, i, record.value(i));
    sqlite3_bind_int64(statement, parameter, record.value(m_key).toLongLong());
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE)
        m_database.throwLastError(QString());
}

bool Table::inRange(const Record& record) const
{
    return !m_master || sameValue(record.value(m_detailField), m_masterValue);
}

bool Table::lessInOrder(const Record& a, const Record& b) const
{
    for (int field : m_orderFields) {
        const int c = compareValues(a.value(field), b.value(field));
        if (c != 0)
            return c < 0;
    }
    return false;
}

int Table::sortedPosition(const Record& record, int skip) const
{
    // Binary search over the rows other than `skip`, which is the row being placed.
    int lo = 0, hi = int(m_rows.size()) - (skip >= 0 ? 1 : 0);
    auto at = [&](int i) -> const Record& { return m_rows[(skip >= 0 && i >= skip) ? i + 1 : i]; };
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (lessInOrder(record, at(mid)))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

void Table::setCurrent(int row, bool scrolledNow)
{
    m_current = row;
    if (scrolledNow)
        scrolled();
}

void Table::setState(DataSetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    if (!controlsDisabled())
        emit stateChanged();
}

void Table::checkBrowseMode()
{
    updateRecord();
    if (!isEditing())
        return;
    if (m_modified)
        post();
    else
        cancel();
}

bool Table::canInsert() const
{
    return isActive() && (!m_master || (m_master->isActive() && !m_master->isEmpty()));
}

void Table::addEditorLink(QObject* owner, std::function<void()> commit, std::function<void()> discard)
{
    m_editorLinks.push_back({owner, std::move(commit), std::move(discard)});
}

void Table::updateRecord()
{
    // An editor's commit may itself save through this data set (the chart writes a caption
    // through its storage); that save must not commit the editors again.
    if (m_updatingRecord || m_editorLinks.empty())
        return;
    m_updatingRecord = true;
    const auto done = qScopeGuard([this] { m_updatingRecord = false; });
    const QVariant key =
        (m_state != DataSetState::Insert && m_key >= 0) ? currentRecord().value(m_key) : QVariant();
    std::erase_if(m_editorLinks, [](const EditorLink& link) { return link.owner.isNull(); });
    for (const EditorLink& link : std::vector<EditorLink>(m_editorLinks))
        if (link.owner && link.commit)
            link.commit();
    // Such a save finds its row first: the command goes on with the row the user was on.
    if (key.isNull() || isEditing() || sameValue(currentRecord().value(m_key), key))
        return;
    if (const int row = rowOfKey(key); row >= 0) {
        m_current = row;
        m_bof = m_eof = false;
        scrolled();
    }
}

int Table::rowOfKey(const QVariant& key) const
{
    if (key.isNull() || m_key < 0)
        return -1;
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (sameValue(m_rows[i].value(m_key), key))
            return i;
    return -1;
}

void Table::discardEditors()
{
    std::erase_if(m_editorLinks, [](const EditorLink& link) { return link.owner.isNull(); });
    for (const EditorLink& link : std::vector<EditorLink>(m_editorLinks))
        if (link.owner && link.discard)
            link.discard();
}

void Table::leaveRow()
{
    checkBrowseMode();
    checkDetailsBrowseMode();
}

void Table::checkDetailsBrowseMode()
{
    for (Table* detail : m_details)
        if (detail->isActive())
            detail->checkBrowseMode();
}

void Table::first()
{
    requireActive();
    leaveRow();
    setCurrent(m_rows.empty() ? -1 : 0, false);
    m_bof = true;
    m_eof = m_rows.empty();
    scrolled();
}

void Table::next()
{
    requireActive();
    leaveRow();
    if (m_current + 1 < int(m_rows.size())) {
        m_current++;
        m_bof = false;
        m_eof = false;
    } else {
        m_eof = true;
    }
    scrolled();
}

void Table::prior()
{
    requireActive();
    leaveRow();
    if (m_current > 0) {
        m_current--;
        m_bof = false;
        m_eof = false;
    } else {
        m_bof = true;
    }
    scrolled();
}

void Table::last()
{
    requireActive();
    leaveRow();
    m_current = int(m_rows.size()) - 1;
    m_eof = true;
    m_bof = m_rows.empty();
    scrolled();
}

void Table::moveTo(int row)
{
    requireActive();
    if (row == m_current && !isEditing())
        return;
    // Posting may move rows in the order; remember the target by its key.
    const QVariant target =
        (row >= 0 && row < int(m_rows.size()) && m_key >= 0 && !(isEditing() && row == m_current))
            ? m_rows[row].value(m_key)
            : QVariant();
    leaveRow();
    int index = row;
    if (!target.isNull()) {
        for (int i = 0; i < int(m_rows.size()); ++i)
            if (sameValue(m_rows[i].value(m_key), target)) {
                index = i;
                break;
            }
    }
    if (index < 0 || index >= int(m_rows.size()))
        return;
    m_current = index;
    m_bof = m_eof = false;
    scrolled();
}

bool Table::locate(const QString& field, const QVariant& value)
{
    requireActive();
    leaveRow();
    const int f = fieldIndex(field);
    for (int i = 0; i < int(m_rows.size()); ++i) {
        if (sameValue(m_rows[i].value(f), value)) {
            m_current = i;
            m_bof = m_eof = false;
            scrolled();
            return true;
        }
    }
    return false;
}

FieldRef Table::fieldByName(const QString& name)
{
    return FieldRef(*this, fieldIndex(name));
}

int Table::fieldIndex(const QString& name) const
{
    const int index = m_def.indexOf(name);
    if (index < 0)
        throw AppError(QStringLiteral("%1: フィールド '%2' が見つかりません").arg(m_def.name, name));
    return index;
}

const Record& Table::currentRecord() const
{
    if (isEditing())
        return m_editBuffer;
    if (m_current >= 0 && m_current < int(m_rows.size()))
        return m_rows[m_current];
    return m_emptyRecord; // no current row: every field reads as empty
}

void Table::edit()
{
    requireActive();
    if (isEditing())
        return;
    if (m_rows.empty()) {
        append();
        return;
    }
    m_editBuffer = m_rows[m_current];
    m_modified = false;
    m_dirtyFields = 0;
    setState(DataSetState::Edit);
}

void Table::insert()
{
    requireActive();
    // A detail row belongs to the master's current row: a new or changed master row is
    // saved first, so that the detail has a key to belong to.
    if (m_master && m_master->isActive())
        m_master->checkBrowseMode();
    leaveRow();
    if (beforeInsert)
        beforeInsert(*this);
    const int position = m_current < 0 ? 0 : m_current;
    m_editBuffer = Record(&m_def);
    calculate(m_editBuffer);
    m_rows.insert(m_rows.begin() + position, m_editBuffer);
    m_current = position;
    m_bof = m_eof = false;
    m_modified = false;
    m_dirtyFields = 0;
    m_state = DataSetState::Insert;
    emitReset();
    scrolled();
}

void Table::append()
{
    requireActive();
    // A detail row belongs to the master's current row: a new or changed master row is
    // saved first, so that the detail has a key to belong to.
    if (m_master && m_master->isActive())
        m_master->checkBrowseMode();
    leaveRow();
    if (beforeInsert)
        beforeInsert(*this);
    m_editBuffer = Record(&m_def);
    calculate(m_editBuffer);
    m_rows.push_back(m_editBuffer);
    m_current = int(m_rows.size()) - 1;
    m_bof = m_eof = false;
    m_modified = false;
    m_dirtyFields = 0;
    m_state = DataSetState::Insert;
    emitReset();
    scrolled();
}

void Table::post()
{
    requireActive();
    updateRecord();
    if (!isEditing())
        return;
    if (beforePost)
        beforePost(*this);
    Record record = m_editBuffer;
    const QVariant oldKey = m_state == DataSetState::Insert ? QVariant() : record.value(m_key);
    if (m_state == DataSetState::Insert)
        writeInsert(record);
    else
        writeUpdate(record);
    // The row is stored now: a failing calculation must not leave it shown as pending, where
    // saving it again would store it twice.
    const std::exception_ptr calcError = calculateKeepingError(record);

    const int oldPosition = m_current;
    if (inRange(record)) {
        const int position = sortedPosition(record, m_current);
        // Only the rows between the old and the new place move: a save that keeps its place,
        // as most saves of a walk over the rows do, costs no shift of every row after it.
        m_rows[m_current] = std::move(record);
        const auto at = [this](int row) { return m_rows.begin() + row; };
        if (position < m_current)
            std::rotate(at(position), at(m_current), at(m_current + 1));
        else if (position > m_current)
            std::rotate(at(m_current), at(m_current + 1), at(position + 1));
        m_current = position;
    } else {
        // Saved under another master row: it leaves this range.
        m_rows.erase(m_rows.begin() + m_current);
        m_current = std::min(m_current, int(m_rows.size()) - 1);
    }
    m_editBuffer = Record(&m_def);
    m_modified = false;
    m_dirtyFields = 0;
    const bool wasInsert = m_state == DataSetState::Insert;
    setState(DataSetState::Browse);
    if (m_current == oldPosition && !wasInsert)
        emitRowChanged(m_current);
    else
        emitReset();
    if (!sameValue(oldKey, currentRecord().value(m_key)))
        notifyDetails();
    rethrowIf(calcError);
}

void Table::cancel()
{
    requireActive();
    discardEditors();
    if (!isEditing())
        return;
    const bool wasInsert = m_state == DataSetState::Insert;
    m_editBuffer = Record(&m_def);
    m_modified = false;
    m_dirtyFields = 0;
    if (wasInsert) {
        m_rows.erase(m_rows.begin() + m_current);
        m_current = std::min(m_current, int(m_rows.size()) - 1);
        m_eof = m_rows.empty();
        m_state = DataSetState::Browse;
        emitReset();
        scrolled();
    } else {
        setState(DataSetState::Browse);
        emitRowChanged(m_current);
    }
}

void Table::deleteRecord()
{
    requireActive();
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    updateRecord();
    checkDetailsBrowseMode();
    if (m_rows.empty())
        throw AppError(QStringLiteral("テーブル %1 にレコードがありません").arg(m_def.name));
    // What the delete hook removes with the row (a project's tasks) is saved with it.
    TransactionScope transaction(m_database);
    if (beforeDelete)
        beforeDelete(*this);
    const QVariant key = m_rows[m_current].value(m_key);
    if (m_deleteSql.isEmpty())
        m_deleteSql = QStringLiteral("DELETE FROM %1.%2 WHERE %3=?1")
                          .arg(quoted(m_database.schemaOf(m_def.name)), quoted(m_def.name),
                               quoted(m_def.fields[m_key].name));
    sqlite3_stmt* statement = m_database.cachedStatement(m_deleteSql);
    sqlite3_bind_int64(statement, 1, key.toLongLong());
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE)
        m_database.throwLastError(QString());
    m_rows.erase(m_rows.begin() + m_current);
    m_current = std::min(m_current, int(m_rows.size()) - 1);
    m_eof = m_rows.empty();
    m_bof = m_rows.empty();
    m_editBuffer = Record(&m_def);
    m_modified = false;
    m_dirtyFields = 0;
    m_state = DataSetState::Browse;
    emitReset();
    scrolled();
}

Table::Bookmark Table::bookmark() const
{
    if (m_current < 0 || m_key < 0)
        return {};
    return currentRecord().value(m_key);
}

void Table::gotoBookmark(const Bookmark& bookmark)
{
    requireActive();
    leaveRow();
    for (int i = 0; i < int(m_rows.size()); ++i) {
        if (!bookmark.isNull() && sameValue(m_rows[i].value(m_key), bookmark)) {
            m_current = i;
            m_bof = m_eof = false;
            scrolled();
            return;
        }
    }
    throw AppError(QStringLiteral("テーブル %1: ブックマークのレコードが見つかりません").arg(m_def.name));
}

void Table::disableControls()
{
    ++m_disableCount;
}

void Table::enableControls()
{
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0)
        emitReset();
}

void Table::refresh()
{
    requireActive();
    leaveRow();
    const Bookmark key = bookmark();
    const int oldRow = m_current;
    const std::exception_ptr calcError = loadRows();
    m_current = rowOfKey(key);
    if (m_current < 0)
        m_current = std::min(std::max(oldRow, 0), int(m_rows.size()) - 1);
    m_eof = m_bof = m_rows.empty();
    emitReset();
    scrolled(true);
    rethrowIf(calcError);
}

void Table::reloadAfterRollback()
{
    if (!isActive())
        return;
    const bool inserting = m_state == DataSetState::Insert;
    const QVariant key = (!inserting && m_current >= 0 && m_current < int(m_rows.size()) && m_key >= 0)
                             ? m_rows[m_current].value(m_key)
                             : QVariant();
    const int oldRow = m_current;
    // A detail reads the rows of the master row it follows now; the master went first.
    if (m_master)
        m_masterValue = (m_master->isActive() && m_master->m_current >= 0)
                            ? m_master->currentRecord().value(m_masterField)
                            : QVariant();
    const std::exception_ptr calcError = loadRows();
    m_current = rowOfKey(key);
    if (inserting) {
        // The new row was never saved; it stays where it was typed.
        const int position = std::clamp(oldRow, 0, int(m_rows.size()));
        m_rows.insert(m_rows.begin() + position, m_editBuffer);
        m_current = position;
    } else if (m_current < 0) {
        m_current = std::min(std::max(oldRow, 0), int(m_rows.size()) - 1);
        if (m_state == DataSetState::Edit) {
            // The row being edited is gone from the files: its edit cannot be saved.
            m_editBuffer = Record(&m_def);
            m_modified = false;
            m_dirtyFields = 0;
            m_state = DataSetState::Browse;
        }
    }
    m_bof = m_current <= 0;
    m_eof = m_rows.empty();
    emitReset();
    if (m_key >= 0 && !sameValue(key, currentRecord().value(m_key)) && afterScroll)
        afterScroll(*this);
    rethrowIf(calcError);
}

void Table::recalculate()
{
    for (Record& record : m_rows)
        calculate(record);
    if (isEditing())
        calculate(m_editBuffer);
    emitReset();
}

qint64 Table::lastAutoIncValue() const
{
    return m_database.lastAutoIncValue(m_def.name);
}

void Table::setTextHooks(const QString& field, GetTextHook getText, SetTextHook setText)
{
    const int index = fieldIndex(field);
    m_getText[index] = std::move(getText);
    m_setText[index] = std::move(setText);
}

const Record& Table::row(int index) const
{
    if (index == m_current && isEditing())
        return m_editBuffer;
    return m_rows[index];
}

QString Table::displayText(int rowIndex, int field) const
{
    const Record& record = row(rowIndex);
    if (m_getText[field])
        return m_getText[field](record);
    const QVariant& v = record.value(field);
    if (v.isNull())
        return {};
    switch (m_def.fields[field].type) {
    case FieldType::DateTime:
    case FieldType::Date:
        return v.value<DateTime>().toDisplayDate();
    case FieldType::Blob:
        return QStringLiteral("(BLOB)");
    default:
        return v.toString();
    }
}

void Table::setFieldText(int field, const QString& text)
{
    FieldRef ref(*this, field);
    if (m_setText[field]) {
        m_setText[field](ref, text);
        return;
    }
    ref.setText(text);
}

void Table::setFieldValue(int field, const QVariant& value)
{
    requireActive();
    if (!isEditing())
        throw AppError(QStringLiteral("テーブル %1 は編集中ではありません").arg(m_def.name));
    const FieldDef& def = m_def.fields[field];
    QVariant stored = value;
    if (!value.isNull()) {
        switch (def.type) {
        case FieldType::AutoInc:
        case FieldType::Integer:
            stored = value.toInt();
            break;
        case FieldType::Text:
            stored = Cp932::truncateToBytes(value.toString(), def.size);
            break;
        case FieldType::Date:
            stored = QVariant::fromValue(value.value<DateTime>().dateOnly());
            break;
        case FieldType::DateTime:
            stored = QVariant::fromValue(value.value<DateTime>());
            break;
        case FieldType::Blob:
            stored = value.toByteArray();
            break;
        }
    }
    m_editBuffer.setValue(field, stored);
    if (!def.calculated) {
        m_modified = true;
        m_dirtyFields |= quint64(1) << field;
        calculate(m_editBuffer);
    }
    emitRowChanged(m_current);
}

void Table::scrolled(bool reloadDetails)
{
    if (afterScroll)
        afterScroll(*this);
    notifyDetails(reloadDetails);
    if (!controlsDisabled())
        emit currentChanged(m_current);
}

void Table::notifyDetails(bool reload)
{
    if (m_details.empty())
        return;
    for (Table* detail : m_details) {
        const QVariant value =
            (isActive() && m_current >= 0) ? currentRecord().value(detail->m_masterField) : QVariant();
        if (!detail->isActive())
            continue;
        if (reload || !sameValue(detail->m_masterValue, value)) {
            detail->checkBrowseMode();
            detail->m_masterValue = value;
            detail->masterChanged();
        }
    }
}

void Table::masterChanged()
{
    const std::exception_ptr calcError = loadRows();
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    emitReset();
    scrolled();
    rethrowIf(calcError);
}

void Table::emitReset()
{
    if (controlsDisabled())
        return;
    emit rowsReset();
    emit currentChanged(m_current);
    emit stateChanged();
}

void Table::emitRowChanged(int row)
{
    if (controlsDisabled() || row < 0)
        return;
    emit rowChanged(row);
}
