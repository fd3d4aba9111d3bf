#pragma once

#include <QPointer>
#include <QTableView>

class DataSetTableModel;
class DBGridDelegate;
class QSortFilterProxyModel;
class Table;

// A data-aware grid over one data set: its current row is the data set's current row, both
// ways; typing in a cell starts editing that row, moving to another row posts it (the data
// set's own rule), Esc outside an editor cancels the row; the row indicator shows browse,
// edit and insert; Insert adds a row, Ctrl+Delete deletes the current one after asking.
// Columns come from the model's GridColumn table.
class DBGrid : public QTableView
{
    Q_OBJECT

public:
    explicit DBGrid(DataSetTableModel* model, QWidget* parent = nullptr);
    using QTableView::edit;

    DataSetTableModel* dataModel() const { return m_model; }
    Table& table() const;
    DBGridDelegate* gridDelegate() const { return m_delegate; }

    // Clicking a column header sorts the rows of the view only; the data set keeps its order.
    void setHeaderSorting(bool on);
    // Columns that can be resized share whatever width the fixed ones leave.
    void setColumnAutoWidth(bool on);
    void setEnterMovesToNextCell(bool on);
    // A new row takes the current cell to its first column.
    void setFocusFirstCellOnInsert(bool on) { m_firstCellOnInsert = on; }
    void setRowIndicator(bool shown);

    // Hands the text of an open cell editor to the data set's edit buffer and closes the
    // editor. When the field refuses the text, the refusal is thrown (a SilentCancel when
    // this action has reported it already), leaving the editor open with the text to correct.
    // The data set calls this before each of its commands.
    void submitEditor();
    // Closes an open cell editor without handing its text on (the data set cancelled).
    void discardEditor();

    // Rows of the data set and of the view (they differ only while sorted by a header).
    int tableRow(int viewRow) const;
    int viewRow(int tableRow) const;
    // The view's index of a data-set cell.
    QModelIndex viewIndex(int tableRow, int column) const;

signals:
    // The keyboard focus left the grid and its editors for another control of the window.
    void exited();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void resizeEvent(QResizeEvent* event) override;
    // While an editor opened by a composition waits for it to be confirmed, the grid keeps
    // the focus and answers the input method for the editor, so that the candidates open at
    // the editor's cursor from the first character on.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void changeEvent(QEvent* event) override;

private:
    void handOn(QWidget* editor);
    void forgetReportSoon(int loopLevel);
    void followTable();
    void highlightCurrentRow();
    void applyColumns();
    // Widens or narrows the columns that may change to fill the grid, in proportion to the
    // fit basis. kept: a column the user just resized, which keeps its width as far as the
    // others keep their least; the basis then becomes the widths as they are.
    void fitColumns(int kept = -1);
    bool contains(const QWidget* widget) const;
    void focusMoved(QWidget* old, QWidget* now);

    DataSetTableModel* m_model;
    QSortFilterProxyModel* m_proxy = nullptr;
    DBGridDelegate* m_delegate;
    bool m_autoWidth = false;
    // The widths a fit to the grid's width scales from: the designed ones, or those left
    // after the user dragged a column. Scaling the current widths instead would drift a pixel at
    // each resize and keep whatever a small size squeezed them to.
    QList<int> m_fitBasis;
    bool m_fitting = false;
    bool m_firstCellOnInsert = false;
    bool m_enterNextCell = false;
    bool m_following = false;
    bool m_committing = false;
    // The editor whose text was just refused: it stays open instead of closing.
    QPointer<QWidget> m_refused;
    // How often a box still open over a reported refusal is looked at again, in ms.
    static constexpr int ReportRecheckInterval = 20;
    // The refusal last shown, so that one user action (a focus move and the post it starts,
    // the command after it) reports it once.
    QPointer<QWidget> m_reportedEditor;
    QString m_reportedText;
};
