#pragma once

#include "db/record.h"
#include "db/tabledef.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <exception>
#include <functional>
#include <vector>

class Database;
class FieldRef;
struct sqlite3_stmt;

enum class DataSetState
{
    Inactive,
    Browse,
    Edit,
    Insert,
};

// A navigable data set over one table: the rows of the current range held in memory in
// presentation order, a current row, an edit buffer for the states edit and insert, posting
// and cancelling, hooks at the moments the program's rules run, bookmarks by key, and a
// suspension counter for the views bound to it. Views observe it through the signals and
// never touch the engine themselves.
//
// A detail table follows a master: it holds exactly the rows whose detail field equals the
// master field of the master's current row, and reloads whenever that row changes.
class Table : public QObject
{
    Q_OBJECT
public:
    using Hook = std::function<void(Table&)>;
    using CalcHook = std::function<void(Table&, Record&)>;
    using GetTextHook = std::function<QString(const Record&)>;
    using SetTextHook = std::function<void(FieldRef, const QString&)>;
    using Bookmark = QVariant;

    Table(Database& database, TableDef definition, QObject* parent = nullptr);
    ~Table() override;

    const TableDef& definition() const { return m_def; }
    const QString& tableName() const { return m_def.name; }
    Database& database() const { return m_database; }

    // Lifecycle.
    bool exists() const;
    void createTable();
    void open();
    void close();
    bool isActive() const { return m_state != DataSetState::Inactive; }
    DataSetState state() const { return m_state; }
    bool isEditing() const { return m_state == DataSetState::Edit || m_state == DataSetState::Insert; }
    bool isModified() const { return m_modified; }

    // Navigation. Each move first posts a modified edit (or cancels an untouched one).
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return m_rows.empty(); }
    int recNo() const { return m_current < 0 ? 0 : m_current + 1; }
    int recordCount() const { return int(m_rows.size()); }
    // Moves to the 0-based row, as a grid does when the user clicks another row.
    void moveTo(int row);
    bool locate(const QString& field, const QVariant& value);

    // Field access on the current row (the edit buffer while editing).
    FieldRef fieldByName(const QString& name);
    int fieldIndex(const QString& name) const;
    const Record& currentRecord() const;

    // Editing.
    void edit();
    void insert();
    void append();
    void post();
    void cancel();
    void deleteRecord();
    // Posts a modified edit, cancels an untouched one.
    void checkBrowseMode();
    // Whether a new row can be added: a detail row needs a master row to belong to.
    bool canInsert() const;

    // Views with editors of their own register here. Before every command (post, moves,
    // insert, delete, refresh) commit hands what an open editor holds to the data set, and
    // may throw to stop the command; cancel calls discard, which closes the editor unsaved.
    // A link ends with its owner.
    void addEditorLink(QObject* owner, std::function<void()> commit, std::function<void()> discard);
    // Commits every open editor bound to this data set, staying on the current row.
    void updateRecord();

    // Bookmarks are keys, so they survive saves that move a row in the order.
    Bookmark bookmark() const;
    void gotoBookmark(const Bookmark& bookmark);

    // Bound views: suspended while the counter is above zero, refreshed once when it drops to zero.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // Reads the rows again (calculated fields recomputed), staying on the same row when it is still there.
    void refresh();
    // Works out the calculated fields of the rows held again, without reading them, for
    // when what the calculation depends on (not the rows) has changed.
    void recalculate();
    qint64 lastAutoIncValue() const;

    void setMaster(Table* master, const QString& masterField, const QString& detailField);

    // Hooks.
    Hook beforeInsert;
    Hook beforeDelete;
    Hook beforePost;
    Hook afterScroll;
    CalcHook onCalcFields;
    void setTextHooks(const QString& field, GetTextHook getText, SetTextHook setText);

    // For views: rows as the user sees them (the edit buffer in place of the current row).
    int rowCount() const { return int(m_rows.size()); }
    int currentRow() const { return m_current; }
    const Record& row(int index) const;
    QString displayText(int row, int field) const;
    // Sets a field of the current row from text, through the field's text hook when it has one.
    void setFieldText(int field, const QString& text);

    // Writes a value into the edit buffer (called by FieldRef); throws unless editing.
    void setFieldValue(int field, const QVariant& value);

signals:
    void rowsReset();
    void rowChanged(int row);
    void currentChanged(int row);
    void stateChanged();

private:
    friend class FieldRef;

    void requireActive() const;
    // Reads the rows of the current range; a failed calculation of a row is handed back,
    // not thrown, so that the rows are complete whatever happens.
    std::exception_ptr loadRows();
    std::exception_ptr calculateKeepingError(Record& record);
    static void rethrowIf(const std::exception_ptr& error);
    Record readRow(sqlite3_stmt* statement) const;
    void calculate(Record& record);
    void bindValue(sqlite3_stmt* statement, int parameter, int fieldIndex, const QVariant& value) const;
    void bindRecord(sqlite3_stmt* statement, const Record& record, int firstParameter) const;
    void writeInsert(Record& record);
    void writeUpdate(const Record& record);
    const QString& updateSql(quint64 columns);
    bool inRange(const Record& record) const;
    bool lessInOrder(const Record& a, const Record& b) const;
    int sortedPosition(const Record& record, int skip) const;
    void setCurrent(int row, bool scrolled);
    void setState(DataSetState state);
    void masterChanged();
    void notifyDetails(bool reload = false);
    // Before this master leaves its row, each detail saves (or drops) its pending row, which
    // belongs to that row; a failing save stops the move.
    void checkDetailsBrowseMode();
    // Before any move away from the current row: this row and the details' rows are saved.
    void leaveRow();
    // The row holding this key, -1 when none does.
    int rowOfKey(const QVariant& key) const;
    void discardEditors();
    // After the engine undid a transaction: the rows are read again, the edit buffer kept.
    void reloadAfterRollback();
    void scrolled(bool reloadDetails = false);
    void emitReset();
    void emitRowChanged(int row);

    Database& m_database;
    TableDef m_def;
    int m_key = -1;
    std::vector<Record> m_rows;
    Record m_editBuffer;
    Record m_emptyRecord;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    bool m_modified = false;
    DataSetState m_state = DataSetState::Inactive;
    int m_disableCount = 0;
    QVariant m_masterValue;
    QVariant m_lastNotifiedKey;

    Table* m_master = nullptr;
    int m_masterField = -1;
    int m_detailField = -1;
    std::vector<Table*> m_details;

    std::vector<GetTextHook> m_getText;
    std::vector<SetTextHook> m_setText;
    std::vector<int> m_orderFields;
    // Fields written in the current edit, one bit each: a save updates only those columns.
    quint64 m_dirtyFields = 0;
    // SQL texts by the set of columns they write, built once.
    QHash<quint64, QString> m_updateSql;
    QString m_insertSql;
    QString m_deleteSql;

    struct EditorLink
    {
        QPointer<QObject> owner;
        std::function<void()> commit;
        std::function<void()> discard;
    };
    std::vector<EditorLink> m_editorLinks;
    bool m_updatingRecord = false;
    int m_rollbackListener = -1;
};
