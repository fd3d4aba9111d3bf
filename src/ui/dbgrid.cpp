#include "ui/dbgrid.h"

#include "base/apperror.h"
#include "base/guard.h"
#include "base/inputcomposition.h"
#include "base/prompter.h"
#include "db/table.h"
#include "ui/datasettablemodel.h"
#include "ui/dbgriddelegate.h"
#include "ui/dbnavigator.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputMethod>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSortFilterProxyModel>
#include <QThread>
#include <QTimer>

#include <algorithm>

DBGrid::DBGrid(DataSetTableModel* model, QWidget* parent)
    : QTableView(parent), m_model(model), m_delegate(new DBGridDelegate(*model, this))
{
    m_model->setParent(this);
    setModel(m_model);
    setItemDelegate(m_delegate);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setFixedWidth(14);
    horizontalHeader()->setHighlightSections(false);
    // A column the user drags keeps its new width and the others make room for it, so the
    // columns still fill the grid.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        if (!m_fitting)
            fitColumns(column);
    });
    applyColumns();

    connect(m_model, &QAbstractItemModel::modelReset, this, &DBGrid::followTable);
    connect(&table(), &Table::currentChanged, this, &DBGrid::followTable);
    connect(&table(), &Table::stateChanged, this, &DBGrid::followTable);
    connect(qApp, &QApplication::focusChanged, this, &DBGrid::focusMoved);
    table().addEditorLink(
        this, [this] { submitEditor(); }, [this] { discardEditor(); });
    followTable();
}

Table& DBGrid::table() const
{
    return m_model->table();
}

void DBGrid::setHeaderSorting(bool on)
{
    if (on == (m_proxy != nullptr))
        return;
    if (on) {
        m_proxy = new QSortFilterProxyModel(this);
        m_proxy->setSortRole(DataSetTableModel::ValueRole);
        m_proxy->setSourceModel(m_model);
        setModel(m_proxy);
        // Start in the data set's own order, sorted only once a header is clicked.
        horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        setSortingEnabled(true);
    } else {
        setSortingEnabled(false);
        setModel(m_model);
        delete m_proxy;
        m_proxy = nullptr;
    }
    applyColumns();
    followTable();
}

void DBGrid::setColumnAutoWidth(bool on)
{
    m_autoWidth = on;
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    fitColumns();
}

void DBGrid::setEnterMovesToNextCell(bool on)
{
    m_enterNextCell = on;
    m_delegate->setEnterMovesToNextCell(on);
}

void DBGrid::setRowIndicator(bool shown)
{
    verticalHeader()->setVisible(shown);
}

void DBGrid::submitEditor()
{
    QWidget* editor = state() == EditingState ? indexWidget(currentIndex()) : nullptr;
    if (!editor || m_committing)
        return;
    handOn(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void DBGrid::discardEditor()
{
    m_refused = nullptr;
    if (QWidget* editor = state() == EditingState ? indexWidget(currentIndex()) : nullptr)
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void DBGrid::handOn(QWidget* editor)
{
    const int row = tableRow(currentIndex().row());
    const int field = m_model->fieldIndex(currentIndex().column());
    if (row != table().currentRow() || row < 0)
        return;
    const QString text = DBGridDelegate::editorText(editor);
    if (text == table().displayText(row, field))
        return;
    try {
        if (!table().isEditing())
            table().edit();
        table().setFieldText(field, text);
    } catch (const SilentCancel&) {
        throw;
    } catch (...) {
        // One action (a focus move and the post it starts, a navigator's insert after it)
        // shows the refusal once; pressed again later, a command reports it again.
        if (m_reportedEditor == editor && m_reportedText == text)
            throw SilentCancel();
        m_reportedEditor = editor;
        m_reportedText = text;
        forgetReportSoon(QThread::currentThread()->loopLevel());
        throw;
    }
}

void DBGrid::forgetReportSoon(int loopLevel)
{
    // The action ends when the event loop it ran in gets control back. The box that reports
    // the refusal runs a loop of its own, which must not count: the rest of the action (the
    // post a focus move started, the command after it) runs once the box is closed.
    const bool insideBox = QThread::currentThread()->loopLevel() > loopLevel;
    QTimer::singleShot(insideBox ? ReportRecheckInterval : 0, this, [this, loopLevel] {
        if (QThread::currentThread()->loopLevel() > loopLevel)
            forgetReportSoon(loopLevel);
        else
            m_reportedEditor = nullptr;
    });
}

void DBGrid::commitData(QWidget* editor)
{
    // The row is written here; the data set's own call to submitEditor during that write has
    // nothing more to hand on.
    if (editor != indexWidget(currentIndex())) {
        QTableView::commitData(editor);
        return;
    }
    m_committing = true;
    const auto done = qScopeGuard([this] { m_committing = false; });
    m_refused = runGuarded([&] { handOn(editor); }) ? nullptr : editor;
}

void DBGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // A refused text stays where it was typed (Enter, or the focus moving on to another
    // control), to be corrected or cancelled, rather than closing with the text lost.
    if (editor && editor == m_refused) {
        m_refused = nullptr;
        if (indexWidget(currentIndex()) == editor)
            return;
    }
    // Tab out of the grid's last cell (Shift+Tab out of its first) goes on to the next control.
    const bool walking =
        hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    const bool leaves =
        walking && m_delegate->tabPressed() &&
        !moveCursor(hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, Qt::NoModifier)
             .isValid();
    QTableView::closeEditor(editor, hint);
    if (leaves)
        focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
}

int DBGrid::tableRow(int row) const
{
    if (!m_proxy || row < 0)
        return row;
    return m_proxy->mapToSource(m_proxy->index(row, 0)).row();
}

int DBGrid::viewRow(int row) const
{
    if (!m_proxy || row < 0)
        return row;
    return m_proxy->mapFromSource(m_model->index(row, 0)).row();
}

QModelIndex DBGrid::viewIndex(int row, int column) const
{
    const QModelIndex source = m_model->index(row, column);
    return m_proxy ? m_proxy->mapFromSource(source) : source;
}

void DBGrid::applyColumns()
{
    QHeaderView* header = horizontalHeader();
    m_fitting = true;
    m_fitBasis.clear();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const GridColumn& column = m_model->column(c);
        setColumnHidden(c, column.hidden);
        header->setSectionResizeMode(c, column.resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
        setColumnWidth(c, column.width);
        m_fitBasis.append(column.width);
    }
    m_fitting = false;
    fitColumns();
}

void DBGrid::fitColumns(int kept)
{
    if (!m_autoWidth)
        return;
    constexpr int MinimumWidth = 8;
    int fixed = 0;
    QList<int> sharing;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        if (m_model->column(c).resizable)
            sharing << c;
        else
            fixed += columnWidth(c);
    }
    if (sharing.isEmpty())
        return;
    const QScopedValueRollback fitting(m_fitting, true);
    // Too narrow even for the fixed columns: the others shrink to their least width, so that
    // as much of the fixed ones shows as there is room for.
    const int room = std::max(viewport()->width() - fixed, 0);
    int left = room;
    if (kept >= 0 && sharing.size() > 1 && sharing.removeOne(kept)) {
        const int most = std::max(MinimumWidth, room - MinimumWidth * int(sharing.size()));
        const int width = std::clamp(columnWidth(kept), MinimumWidth, most);
        setColumnWidth(kept, width);
        left -= width;
    }
    int basis = 0;
    for (int c : std::as_const(sharing))
        basis += std::max(m_fitBasis.value(c), 1);
    const int shared = left;
    for (int i = 0; i < sharing.size(); ++i) {
        const int c = sharing[i];
        const bool last = i == sharing.size() - 1;
        const int width = last ? left : std::max(m_fitBasis.value(c), 1) * shared / basis;
        setColumnWidth(c, std::max(width, MinimumWidth));
        left -= width;
    }
    if (kept >= 0) {
        for (int c = 0; c < m_fitBasis.size(); ++c)
            m_fitBasis[c] = columnWidth(c);
    }
}

void DBGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitColumns();
}

QVariant DBGrid::inputMethodQuery(Qt::InputMethodQuery query) const
{
    QWidget* editor = state() == EditingState ? indexWidget(currentIndex()) : nullptr;
    if (editor && editor->focusProxy())
        editor = editor->focusProxy();
    if (!editor || editor->hasFocus())
        return QTableView::inputMethodQuery(query);
    return InputComposition::translated(editor->inputMethodQuery(query), editor->mapTo(this, QPoint()));
}

void DBGrid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    // Qt does not always hand the grid's font on to the header (a task grid that starts out
    // empty kept the application's font for the whole run); the header takes it explicitly.
    if (event->type() == QEvent::FontChange)
        for (QHeaderView* header : {horizontalHeader(), verticalHeader()})
            header->setFont(font());
}

void DBGrid::followTable()
{
    if (m_following)
        return;
    m_following = true;
    const int row = viewRow(table().isActive() ? table().currentRow() : -1);
    int column = currentIndex().isValid() ? currentIndex().column() : -1;
    if (column < 0 || (m_firstCellOnInsert && table().state() == DataSetState::Insert)) {
        column = 0;
        while (column < m_model->columnCount() - 1 && isColumnHidden(column))
            ++column;
    }
    if (row >= 0 && row < model()->rowCount()) {
        const QModelIndex index = model()->index(row, column);
        const auto selectRow = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
        if (index != currentIndex())
            selectionModel()->setCurrentIndex(index, selectRow);
        scrollTo(index);
    }
    highlightCurrentRow();
    m_following = false;
}

void DBGrid::highlightCurrentRow()
{
    // The highlight is the current row and nothing else, also after a click whose save moved
    // the rows under the mouse.
    const int row = viewRow(table().isActive() ? table().currentRow() : -1);
    const QModelIndexList selected = selectionModel()->selectedRows();
    if (row < 0 || row >= model()->rowCount()) {
        if (!selected.isEmpty())
            selectionModel()->clearSelection();
        return;
    }
    if (selected.size() != 1 || selected.first().row() != row)
        selectionModel()->select(model()->index(row, 0),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void DBGrid::mousePressEvent(QMouseEvent* event)
{
    QTableView::mousePressEvent(event);
    highlightCurrentRow();
}

void DBGrid::mouseMoveEvent(QMouseEvent* event)
{
    QTableView::mouseMoveEvent(event);
    highlightCurrentRow();
}

void DBGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    highlightCurrentRow();
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (m_following || !current.isValid() || !table().isActive())
        return;
    const int row = tableRow(current.row());
    if (row == table().currentRow())
        return;
    runGuarded([&] { table().moveTo(row); });
    // Posting the row left behind may have failed or moved rows: show where the data set is.
    followTable();
}

bool DBGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool opensEditor = index.isValid() && state() != EditingState && trigger != NoEditTriggers &&
                             (trigger == AllEditTriggers || (editTriggers() & trigger)) &&
                             (model()->flags(index) & Qt::ItemIsEditable);
    if (opensEditor) {
        // The editor belongs to the current row; the row enters the edit state as it opens.
        if (tableRow(index.row()) != table().currentRow())
            return false;
        if (!runGuarded([&] { table().edit(); }))
            return false;
    }
    const bool opened = QTableView::edit(index, trigger, event);
    // The input method learns at once where the new editor's cursor is.
    if (opensEditor && opened)
        QGuiApplication::inputMethod()->update(Qt::ImQueryAll);
    return opened;
}

QModelIndex DBGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (action != MoveNext && action != MovePrevious)
        return QTableView::moveCursor(action, modifiers);
    // Tab and Enter walk the cells that can be typed into, passing over the others (the day
    // count), where every key would be swallowed. Past the grid's last cell (or before its
    // first) there is none: Tab then leaves the grid for the next control, as in any table,
    // instead of wrapping round to the first task.
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return QTableView::moveCursor(action, modifiers);
    const int step = action == MoveNext ? 1 : -1;
    const QHeaderView* header = horizontalHeader();
    const int columns = header->count();
    int row = current.row();
    int visual = header->visualIndex(current.column());
    while (true) {
        visual += step;
        if (visual >= columns) {
            ++row;
            visual = 0;
        } else if (visual < 0) {
            --row;
            visual = columns - 1;
        }
        if (row < 0 || row >= model()->rowCount())
            return {};
        const int column = header->logicalIndex(visual);
        const QModelIndex cell = model()->index(row, column);
        if (!isColumnHidden(column) && model()->flags(cell).testFlag(Qt::ItemIsEditable))
            return cell;
    }
}

void DBGrid::keyPressEvent(QKeyEvent* event)
{
    if (state() != EditingState) {
        if (event->key() == Qt::Key_Escape && table().isEditing()) {
            runGuarded([&] { table().cancel(); });
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
            runGuarded([&] { table().insert(); });
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
            runGuarded([&] {
                if (!table().isEmpty() && Prompter::instance().askOkCancel(DBNavigator::DeleteQuestion))
                    table().deleteRecord();
            });
            event->accept();
            return;
        }
        if (m_enterNextCell && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            const QModelIndex next = moveCursor(MoveNext, event->modifiers());
            if (next.isValid())
                setCurrentIndex(next);
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
    highlightCurrentRow();
}

bool DBGrid::contains(const QWidget* widget) const
{
    // Editors may open windows of their own (a combo list, a calendar): follow parents across them.
    for (; widget; widget = widget->parentWidget())
        if (widget == this)
            return true;
    return false;
}

void DBGrid::focusMoved(QWidget* old, QWidget* now)
{
    // Only a move to another control of the same window leaves the grid; a message box or
    // switching to another program does not.
    if (!old || !now || now->window() != window() || !contains(old) || contains(now))
        return;
    emit exited();
}
