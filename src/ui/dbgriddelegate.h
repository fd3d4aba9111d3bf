#pragma once

#include <QStyledItemDelegate>

class DataSetTableModel;
class QLineEdit;

// The cell editors of a data grid, chosen by the column's editor kind: a line editor (asking
// the input method for Japanese where the column wants it), a number editor, a combo box
// (optionally taking typed text), a date editor showing "yyyy/MM/dd" and a drop-down memo
// that opens below the cell. Every editor hands the grid text, which the data set's field
// turns into its value.
class DBGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static inline const QString DateFormat = QStringLiteral("yyyy/MM/dd");

    DBGridDelegate(const DataSetTableModel& model, QObject* parent = nullptr);

    // Enter in a one-line editor saves the cell and opens the next one, instead of only
    // saving it.
    void setEnterMovesToNextCell(bool on) { m_enterNextCell = on; }
    // Without the focus the current row is drawn like any other, in its own colours.
    void setSelectionOnlyWithFocus(bool on) { m_selectionOnlyWithFocus = on; }

    // Whether the editor is being closed by Tab or Shift+Tab (rather than Enter).
    bool tabPressed() const { return m_tabPressed; }

    // The text an editor of this delegate holds, as it would be handed to the grid: a
    // composition the input method has not yet confirmed is confirmed first, since the user
    // sees it as typed.
    static QString editorText(QWidget* editor);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;
    // A text a little too wide for its column (a date in a narrow one) is set slightly
    // narrower instead of being cut short.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QWidget* createBareEditor(QWidget* parent, const QModelIndex& index) const;
    static void fitDateEditor(QLineEdit& editor);

    // Narrower than this a text is elided as usual rather than squeezed.
    static constexpr int MinimumStretch = 80;

    const DataSetTableModel& m_model;
    bool m_enterNextCell = false;
    bool m_selectionOnlyWithFocus = false;
    bool m_tabPressed = false;
};
