#include "db/table.h"

#include "base/apperror.h"
#include "base/cp932.h"
#include "db/database.h"
#include "db/fieldref.h"

#include <QScopeGuard>

#include <algorithm>
#include <climits>
#include <limits>

Table::Table(Database& database, TableDef definition, QObject* parent)
    : QObject(parent), m_database(database), m_def(std::move(definition)), m_key(m_def.keyField()),
      m_statements(m_database, m_def),
      m_rows(m_key, [this](const Record& a, const Record& b) { return lessInOrder(a, b); }), m_edit(&m_def),
      m_emptyRecord(&m_def)
{
    m_getText.resize(m_def.fields.size());
    m_setText.resize(m_def.fields.size());
    for (const QString& field : m_def.presentationOrder)
        m_orderFields.push_back(m_def.indexOf(field));
    m_reloadListener = m_database.addReloadListener([this] {
        if (!reread())
            throw AppError(QStringLiteral("編集中の行は、別に起動している Tavimolen で削除されたため、"
                                          "保存できません。ファイルの最新の内容を表示します。"));
    });
}

Table::~Table()
{
    m_database.removeReloadListener(m_reloadListener);
    if (m_link.master) {
        auto& details = m_link.master->m_details;
        details.erase(std::remove(details.begin(), details.end(), this), details.end());
    }
    for (Table* detail : m_details)
        detail->m_link.master = nullptr;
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

// --- States -------------------------------------------------------------------------------

void Table::enterState(DataSetState state, Record buffer)
{
    if (state == DataSetState::Edit || state == DataSetState::Insert)
        m_edit.begin(std::move(buffer));
    else
        m_edit.clear();
    m_state = state;
}

void Table::open()
{
    if (isActive())
        return;
    m_database.attachTable(m_def);
    m_link.value = masterValueNow();
    const std::exception_ptr calcError = readRange(0);
    enterState(DataSetState::Browse);
    m_rows.first();
    emitReset();
    scrolled();
    rethrowIf(calcError);
}

void Table::close()
{
    if (!isActive())
        return;
    m_rows.clear();
    enterState(DataSetState::Inactive);
    emitReset();
}

void Table::edit()
{
    requireActive();
    if (isEditing())
        return;
    if (m_rows.isEmpty()) {
        append();
        return;
    }
    enterState(DataSetState::Edit, m_rows.at(m_rows.current()));
    emitStateChanged();
}

void Table::insert()
{
    startInsert(-1);
}

void Table::append()
{
    startInsert(INT_MAX);
}

void Table::startInsert(int position)
{
    requireActive();
    // The hook sees the rows as they are before the insert does anything: it can tell a new
    // master row the user typed into (saved below) from an untouched one (dropped below).
    if (beforeInsert)
        beforeInsert(*this);
    // A detail row belongs to the master's current row: a new or changed master row is
    // saved first, so that the detail has a key to belong to.
    if (m_link.master && m_link.master->isActive())
        m_link.master->checkBrowseMode();
    leaveRow();
    Record record(&m_def);
    calculate(record);
    // Insert puts the new row before the current one, append after the last.
    m_rows.insert(position < 0 ? std::max(m_rows.current(), 0) : position, record);
    enterState(DataSetState::Insert, std::move(record));
    emitReset();
    scrolled();
}

void Table::post()
{
    requireActive();
    updateRecord();
    if (!isEditing())
        return;
    // What the save hook fills in is worked out for this save only: when the save fails, the
    // buffer goes back to what the user typed, so that a retry works it out afresh.
    const EditBuffer typed = m_edit;
    const bool inserting = m_state == DataSetState::Insert;
    Record record;
    try {
        if (beforePost)
            beforePost(*this);
        record = m_edit.record();
        if (inserting) {
            if (m_key >= 0 && m_database.lastAutoIncValue(m_def.name) >= std::numeric_limits<qint32>::max())
                throw AppError(QStringLiteral("テーブル %1 のキーが上限に達したため、行を追加できません。")
                                   .arg(m_def.name));
            record.setValue(m_key, m_statements.insert(record));
        } else if (!m_statements.update(record, m_edit.writtenFields())) {
            rowGoneElsewhere();
        }
    } catch (...) {
        if (isEditing())
            m_edit = typed;
        throw;
    }
    const QVariant oldKey = inserting ? QVariant() : record.value(m_key);
    // The row is stored now: a failing calculation must not leave it shown as pending, where
    // saving it again would store it twice.
    const std::exception_ptr calcError = calculateKeepingError(record);

    const int oldPosition = m_rows.current();
    const bool stays = m_link.holds(record);
    if (stays)
        m_rows.store(oldPosition, std::move(record));
    else
        m_rows.erase(oldPosition); // saved under another master row: it leaves this range
    enterState(DataSetState::Browse);
    if (stays && m_rows.current() == oldPosition && !inserting) {
        emitStateChanged();
        emitRowChanged(m_rows.current());
    } else {
        emitReset();
    }
    if (!FieldValues::same(oldKey, currentRecord().value(m_key))) {
        // A first save gives the row its key: to the hooks and the details it is a new row.
        if (afterScroll)
            afterScroll(*this);
        notifyDetails();
    }
    rethrowIf(calcError);
}

void Table::cancel()
{
    requireActive();
    discardEditors();
    if (!isEditing())
        return;
    if (m_state == DataSetState::Insert) {
        m_rows.erase(m_rows.current());
        enterState(DataSetState::Browse);
        emitReset();
        scrolled();
    } else {
        enterState(DataSetState::Browse);
        emitStateChanged();
        emitRowChanged(m_rows.current());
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
    const QVariant key = bookmark();
    followFiles();
    if (!key.isNull() && m_rows.rowOfKey(key) < 0)
        rowGoneElsewhere();
    if (m_rows.isEmpty())
        throw AppError(QStringLiteral("テーブル %1 にレコードがありません").arg(m_def.name));
    if (beforeDelete)
        beforeDelete(*this);
    {
        // The row and, with a cascade, every detail row of it go together or not at all.
        TransactionScope transaction(m_database);
        // What another copy saved while the hook asked is read as the transaction begins.
        if (!FieldValues::same(bookmark(), key))
            rowGoneElsewhere();
        for (Table* detail : m_details)
            if (detail->m_link.cascadeDeletes)
                detail->deleteRange();
        if (!m_statements.remove(m_rows.at(m_rows.current()).value(m_key)))
            rowGoneElsewhere();
    }
    m_rows.erase(m_rows.current());
    enterState(DataSetState::Browse);
    emitReset();
    scrolled();
}

void Table::checkBrowseMode()
{
    updateRecord();
    if (!isEditing())
        return;
    if (isModified())
        post();
    else
        cancel();
}

bool Table::canInsert() const
{
    return isActive() && (!m_link.master || (m_link.master->isActive() && !m_link.master->isEmpty()));
}

// --- Reading ------------------------------------------------------------------------------

std::exception_ptr Table::readRange(int currentRow)
{
    std::vector<Record> rows;
    std::exception_ptr calcError;
    // A master row without a key (a new one) has no details yet.
    if (!m_link.master || !m_link.value.isNull()) {
        const CalcPass pass(*this);
        try {
            m_statements.select(m_link.value, [&](Record&& record) {
                // Every row is held, also one whose calculation failed: the views show all the
                // rows the file holds, and the failure goes to the caller once the read is done.
                if (std::exception_ptr error = calculateKeepingError(record); error && !calcError)
                    calcError = error;
                rows.push_back(std::move(record));
            });
        } catch (...) {
            m_rows.clear();
            throw;
        }
    }
    m_rows.reset(std::move(rows), currentRow);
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

void Table::calculate(Record& record)
{
    if (!onCalcFields)
        return;
    for (int i = 0; i < m_def.fields.size(); ++i)
        if (m_def.fields[i].calculated)
            record.setValue(i, QVariant());
    onCalcFields(*this, record);
}

bool Table::lessInOrder(const Record& a, const Record& b) const
{
    for (int field : m_orderFields) {
        const int c = FieldValues::compare(a.value(field), b.value(field));
        if (c != 0)
            return c < 0;
    }
    return false;
}

void Table::refresh()
{
    requireActive();
    leaveRow();
    const Bookmark key = bookmark();
    const std::exception_ptr calcError = readRange(m_rows.current());
    if (const int row = m_rows.rowOfKey(key); row >= 0)
        m_rows.jumpTo(row);
    emitReset();
    scrolled(true);
    rethrowIf(calcError);
}

void Table::followFiles()
{
    m_database.followOtherConnections();
}

void Table::rowGoneElsewhere()
{
    // What an open editor holds belongs to the row that is gone; handed on, it would start
    // the same failing save again.
    discardEditors();
    enterState(DataSetState::Browse);
    try {
        refresh();
    } catch (...) {
        // The rows are read whatever a calculation says; the user hears why the save failed.
    }
    throw AppError(QStringLiteral("この行は、別に起動している Tavimolen で変更または削除されたため、"
                                  "保存または削除できませんでした。ファイルの最新の内容を表示します。"));
}

void Table::deleteRange()
{
    checkBrowseMode();
    if (!isActive())
        return;
    m_statements.removeRange(m_link.value);
    m_rows.clear();
    enterState(DataSetState::Browse);
    emitReset();
    scrolled();
}

bool Table::reread()
{
    if (!isActive())
        return true;
    bool kept = true;
    const bool inserting = m_state == DataSetState::Insert;
    const QVariant key = (!inserting && m_rows.hasCurrent() && m_key >= 0)
                             ? m_rows.at(m_rows.current()).value(m_key)
                             : QVariant();
    const int oldRow = m_rows.current();
    // A detail reads the rows of the master row it follows now; the master went first.
    m_link.value = masterValueNow();
    const std::exception_ptr calcError = readRange(oldRow);
    if (inserting) {
        // The new row was never saved; it stays where it was typed.
        m_rows.insert(oldRow, m_edit.record());
    } else if (const int row = m_rows.rowOfKey(key); row >= 0) {
        m_rows.jumpTo(row);
    } else if (m_state == DataSetState::Edit) {
        // The row being edited is gone from the files: its edit cannot be saved.
        enterState(DataSetState::Browse);
        kept = false;
    }
    emitReset();
    if (m_key >= 0 && !FieldValues::same(key, currentRecord().value(m_key)) && afterScroll)
        afterScroll(*this);
    Q_UNUSED(calcError); // a failing calculation shows in the next read the user starts
    return kept;
}

void Table::recalculate()
{
    {
        const CalcPass pass(*this);
        m_rows.updateInPlace([this](Record& record) { calculate(record); });
        if (isEditing())
            calculate(m_edit.record());
    }
    emitReset();
}

Table::CalcPass::CalcPass(Table& table) : m_table(table)
{
    if (m_table.beforeCalcPass)
        m_table.beforeCalcPass(m_table);
}

Table::CalcPass::~CalcPass()
{
    if (m_table.afterCalcPass)
        m_table.afterCalcPass(m_table);
}

qint64 Table::lastAutoIncValue() const
{
    return m_database.lastAutoIncValue(m_def.name);
}

// --- Moves --------------------------------------------------------------------------------

void Table::leaveRow()
{
    checkBrowseMode();
    checkDetailsBrowseMode();
    // The move lands on the rows as the files hold them now.
    followFiles();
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
    m_rows.first();
    scrolled();
}

void Table::next()
{
    requireActive();
    leaveRow();
    m_rows.next();
    scrolled();
}

void Table::prior()
{
    requireActive();
    leaveRow();
    m_rows.prior();
    scrolled();
}

void Table::last()
{
    requireActive();
    leaveRow();
    m_rows.last();
    scrolled();
}

void Table::jumpTo(int row)
{
    m_rows.jumpTo(row);
    scrolled();
}

void Table::moveTo(int row)
{
    requireActive();
    if (row == m_rows.current() && !isEditing())
        return;
    // Posting may move rows in the order; remember the target by its key.
    const QVariant target =
        (row >= 0 && row < m_rows.size() && m_key >= 0 && !(isEditing() && row == m_rows.current()))
            ? m_rows.at(row).value(m_key)
            : QVariant();
    leaveRow();
    const int index = target.isNull() ? row : m_rows.rowOfKey(target);
    if (index < 0 || index >= m_rows.size())
        return;
    jumpTo(index);
}

bool Table::locate(const QString& field, const QVariant& value)
{
    requireActive();
    leaveRow();
    const int f = fieldIndex(field);
    int found = -1;
    if (f == m_key) {
        found = m_rows.rowOfKey(value);
    } else {
        for (int i = 0; i < m_rows.size() && found < 0; ++i)
            if (FieldValues::same(m_rows.at(i).value(f), value))
                found = i;
    }
    if (found < 0)
        return false;
    jumpTo(found);
    return true;
}

Table::Bookmark Table::bookmark() const
{
    if (!m_rows.hasCurrent() || m_key < 0)
        return {};
    return currentRecord().value(m_key);
}

void Table::gotoBookmark(const Bookmark& bookmark)
{
    requireActive();
    leaveRow();
    const int row = m_rows.rowOfKey(bookmark);
    if (row < 0)
        throw AppError(QStringLiteral("テーブル %1: ブックマークのレコードが見つかりません").arg(m_def.name));
    jumpTo(row);
}

void Table::scrolled(bool reloadDetails)
{
    if (afterScroll)
        afterScroll(*this);
    notifyDetails(reloadDetails);
    if (!controlsDisabled())
        emit currentChanged(m_rows.current());
}

// --- Master-detail link ----------------------------------------------------------------------

void Table::setMaster(Table* master, const QString& masterField, const QString& detailField,
                      bool cascadeDeletes)
{
    Q_ASSERT(master && !m_link.master);
    m_link.cascadeDeletes = cascadeDeletes;
    m_link.master = master;
    m_link.masterField = master->fieldIndex(masterField);
    m_link.detailField = fieldIndex(detailField);
    m_statements.setRangeField(m_link.detailField);
    master->m_details.push_back(this);
}

QVariant Table::masterValueNow() const
{
    const Table* master = m_link.master;
    if (!master || !master->isActive() || !master->m_rows.hasCurrent())
        return {};
    return master->currentRecord().value(m_link.masterField);
}

void Table::notifyDetails(bool reload)
{
    for (Table* detail : m_details) {
        if (!detail->isActive())
            continue;
        const QVariant value = detail->masterValueNow();
        if (reload || !FieldValues::same(detail->m_link.value, value)) {
            detail->checkBrowseMode();
            detail->m_link.value = value;
            detail->masterChanged();
        }
    }
}

void Table::masterChanged()
{
    const std::exception_ptr calcError = readRange(0);
    m_rows.first();
    emitReset();
    scrolled();
    rethrowIf(calcError);
}

// --- Editors bound to the data set ------------------------------------------------------------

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
    if (key.isNull() || isEditing() || FieldValues::same(currentRecord().value(m_key), key))
        return;
    if (const int row = m_rows.rowOfKey(key); row >= 0)
        jumpTo(row);
}

void Table::discardEditors()
{
    std::erase_if(m_editorLinks, [](const EditorLink& link) { return link.owner.isNull(); });
    for (const EditorLink& link : std::vector<EditorLink>(m_editorLinks))
        if (link.owner && link.discard)
            link.discard();
}

// --- Suspension of bound views ---------------------------------------------------------------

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

void Table::emitReset()
{
    if (controlsDisabled())
        return;
    emit rowsReset();
    emit currentChanged(m_rows.current());
    emit stateChanged();
}

void Table::emitRowChanged(int row)
{
    if (controlsDisabled() || row < 0)
        return;
    emit rowChanged(row);
}

void Table::emitStateChanged()
{
    if (!controlsDisabled())
        emit stateChanged();
}

// --- Fields -----------------------------------------------------------------------------------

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
        return m_edit.record();
    if (m_rows.hasCurrent())
        return m_rows.at(m_rows.current());
    return m_emptyRecord; // no current row: every field reads as empty
}

void Table::setTextHooks(const QString& field, GetTextHook getText, SetTextHook setText)
{
    const int index = fieldIndex(field);
    m_getText[index] = std::move(getText);
    m_setText[index] = std::move(setText);
}

const Record& Table::row(int index) const
{
    if (index == m_rows.current() && isEditing())
        return m_edit.record();
    return m_rows.at(index);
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
            stored = integerForField(field, value);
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
    m_edit.write(field, stored, !def.calculated);
    if (!def.calculated)
        calculate(m_edit.record());
    emitRowChanged(m_rows.current());
}

QVariant Table::integerForField(int field, const QVariant& value) const
{
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    if (!ok || number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
        throw AppError(QStringLiteral("%1 の値 %2 は、扱える整数の範囲 (%3 から %4) を超えています。")
                           .arg(m_def.fields[field].name, value.toString())
                           .arg(std::numeric_limits<qint32>::min())
                           .arg(std::numeric_limits<qint32>::max()));
    return int(number);
}
