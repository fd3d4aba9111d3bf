#pragma once

#include "db/editbuffer.h"
#include "db/masterlink.h"
#include "db/record.h"
#include "db/rowcursor.h"
#include "db/tabledef.h"
#include "db/tablestatements.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <exception>
#include <functional>
#include <vector>

class Database;
class FieldRef;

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
//
// States and moves at a glance:
//   Inactive --open--> Browse --edit--> Edit ----post/cancel--> Browse
//                      Browse --insert/append--> Insert --post/cancel--> Browse
// A move (first, next, prior, last, moveTo, locate, gotoBookmark, refresh) first leaves the
// row: a modified edit is posted, an untouched one cancelled, and the details do the same.
// The parts are kept apart: RowCursor holds the rows, the current row and the flags,
// EditBuffer the row being edited, TableStatements the SQL, MasterLink the link.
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
    bool isModified() const { return m_edit.isModified(); }

    // Navigation. Each move first posts a modified edit (or cancels an untouched one).
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_rows.eof(); }
    bool bof() const { return m_rows.bof(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int recNo() const { return m_rows.current() + 1; }
    int recordCount() const { return m_rows.size(); }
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

    // With cascadeDeletes, deleting a master row deletes every detail row of it in the files
    // (also rows another copy of the program added), in the transaction of the master's delete.
    void setMaster(Table* master, const QString& masterField, const QString& detailField,
                   bool cascadeDeletes = false);

    // Hooks.
    Hook beforeInsert;
    Hook beforeDelete;
    Hook beforePost;
    Hook afterScroll;
    CalcHook onCalcFields;
    // Run before and after the calculated fields of many rows are worked out together (a
    // read of the rows, a recalculation), so that onCalcFields can read once what all the
    // rows of the pass share. The after hook runs also when the pass fails.
    Hook beforeCalcPass;
    Hook afterCalcPass;
    void setTextHooks(const QString& field, GetTextHook getText, SetTextHook setText);

    // For views: rows as the user sees them (the edit buffer in place of the current row).
    int rowCount() const { return m_rows.size(); }
    int currentRow() const { return m_rows.current(); }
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

    // The one place the state changes. Editing starts from `buffer` (the row's values, or an
    // empty record for a new row); any other state empties the edit buffer. Announcing the
    // change to the views is the caller's, after the rows are in order.
    void enterState(DataSetState state, Record buffer = {});
    // Starts a new row at `position` of the rows, for insert and append alike.
    void startInsert(int position);
    // Leaves editing after the current row was saved, deleted or abandoned.
    void endEdit();

    // Reads the rows of the current range. A failed calculation of a row is handed back, not
    // thrown, so that the rows are complete whatever happens.
    std::exception_ptr readRange(int currentRow);
    std::exception_ptr calculateKeepingError(Record& record);
    // Brackets a calculation of many rows with beforeCalcPass and afterCalcPass.
    class CalcPass
    {
    public:
        explicit CalcPass(Table& table);
        ~CalcPass();
        CalcPass(const CalcPass&) = delete;
        CalcPass& operator=(const CalcPass&) = delete;

    private:
        Table& m_table;
    };
    static void rethrowIf(const std::exception_ptr& error);
    void calculate(Record& record);
    bool lessInOrder(const Record& a, const Record& b) const;

    // Moves: each first saves this row and the details' rows (leaveRow), then the cursor moves
    // and scrolled() tells the hooks, the details and the views.
    void leaveRow();
    // Before this master leaves its row, each detail saves (or drops) its pending row, which
    // belongs to that row; a failing save stops the move.
    void checkDetailsBrowseMode();
    void jumpTo(int row);
    void scrolled(bool reloadDetails = false);

    // Master-detail link.
    void notifyDetails(bool reload = false);
    void masterChanged();
    QVariant masterValueNow() const;

    void discardEditors();
    // After the engine undid a transaction or another copy changed the files: the rows are
    // read again, the current row and the edit buffer kept by key. Returns false when the
    // row being edited is gone, its edit abandoned.
    bool reread();
    // Reads the files again when another copy changed them, before a command acts on rows
    // the user saw. Throws when the current row being edited is gone.
    void followFiles();
    // The save or delete of the current row matched no row in the file: the edit is
    // abandoned, the rows read again, and the user told why.
    [[noreturn]] void rowGoneElsewhere();
    // Deletes the detail rows of the master's current row in the files (cascade).
    void deleteRange();
    // A 32-bit value for an integer field, or an error naming the field.
    QVariant integerForField(int field, const QVariant& value) const;

    void emitReset();
    void emitRowChanged(int row);
    void emitStateChanged();

    Database& m_database;
    TableDef m_def;
    int m_key = -1;
    TableStatements m_statements;
    RowCursor m_rows;
    EditBuffer m_edit;
    DataSetState m_state = DataSetState::Inactive;
    int m_disableCount = 0;
    Record m_emptyRecord;

    MasterLink m_link;
    std::vector<Table*> m_details;

    std::vector<GetTextHook> m_getText;
    std::vector<SetTextHook> m_setText;
    std::vector<int> m_orderFields;

    struct EditorLink
    {
        QPointer<QObject> owner;
        std::function<void()> commit;
        std::function<void()> discard;
    };
    std::vector<EditorLink> m_editorLinks;
    bool m_updatingRecord = false;
    int m_reloadListener = -1;
};
