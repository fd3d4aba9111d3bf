#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include <array>

class DataSource;
class QToolButton;
class Table;

// A row of record-navigation buttons acting on one data set: first, prior, next, last,
// insert, delete, edit, post, cancel, refresh. Only the buttons set visible are shown, evenly
// sharing the navigator's width; each has a hint. Deleting asks first. The buttons take no
// keyboard focus, so pressing one leaves the focus (and any grid's editing) where it was.
class DBNavigator : public QWidget
{
    Q_OBJECT

public:
    enum Button
    {
        First,
        Prior,
        Next,
        Last,
        Insert,
        Delete,
        Edit,
        Post,
        Cancel,
        Refresh,
    };
    static constexpr int ButtonCount = 10;
    static inline const QString DeleteQuestion = QStringLiteral("レコードを削除しますか？");

    explicit DBNavigator(DataSource& source, QWidget* parent = nullptr);

    void setVisibleButtons(const QList<Button>& buttons);
    // Ten hints, in button order, shown buttons or not.
    void setHints(const QStringList& hints);
    QStringList hints() const { return m_hints; }
    QToolButton* button(Button button) const { return m_buttons[button]; }

    // The grid that shows this navigator's table: inserting and editing first move the
    // keyboard focus there, so that other grids finish their edits (and post them as they
    // do when left) and what the user types next goes into the new row.
    void setGrid(QWidget* grid) { m_grid = grid; }

    // What pressing the button does (errors shown in the error box).
    void click(Button button);

private:
    void updateButtons();

    Table& m_table;
    std::array<QToolButton*, ButtonCount> m_buttons{};
    QStringList m_hints;
    QWidget* m_grid = nullptr;
};
