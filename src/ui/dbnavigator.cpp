/*
 * A strip of tool buttons that drives one data set: each click runs the matching table command
 * inside runGuarded, then recomputes which buttons are enabled. The same recomputation also runs
 * whenever the table reports a new current row, a new state or a reset of its rows. Insert and
 * Edit first give m_grid the focus when it is set. Delete runs only after the user confirms the
 * prompt.
 */
#include "ui/dbnavigator.h"

#include "base/guard.h"
#include "base/prompter.h"
#include "db/datasource.h"
#include "db/table.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace {

// Glyphs of the buttons, in button order.
const char* const Glyphs[DBNavigator::ButtonCount] = {"|◀", "◀", "▶", "▶|", "+", "−", "▲", "✔", "✖", "↻"};

} // namespace

DBNavigator::DBNavigator(DataSource& source, QWidget* parent) : QWidget(parent), m_table(source.dataSet())
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The loop index is the Button value, so Glyphs, m_buttons and the hints all share the button
    // order.
    for (int i = 0; i < ButtonCount; ++i) {
        auto* button = new QToolButton(this);
        button->setText(QString::fromUtf8(Glyphs[i]));
        // Clicking a button leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        connect(button, &QToolButton::clicked, this, [this, i] { click(Button(i)); });
        layout->addWidget(button);
        m_buttons[i] = button;
    }
    connect(&m_table, &Table::currentChanged, this, &DBNavigator::updateButtons);
    connect(&m_table, &Table::stateChanged, this, &DBNavigator::updateButtons);
    connect(&m_table, &Table::rowsReset, this, &DBNavigator::updateButtons);
    // Sets the initial states before any table signal arrives.
    updateButtons();
}

void DBNavigator::setVisibleButtons(const QList<Button>& buttons)
{
    for (int i = 0; i < ButtonCount; ++i)
        m_buttons[i]->setVisible(buttons.contains(Button(i)));
}

void DBNavigator::setHints(const QStringList& hints)
{
    // One hint is expected per button; in a build without asserts, a shorter list leaves the
    // remaining tooltips empty through value().
    Q_ASSERT(hints.size() == ButtonCount);
    m_hints = hints;
    for (int i = 0; i < ButtonCount; ++i)
        m_buttons[i]->setToolTip(hints.value(i));
}

void DBNavigator::click(Button button)
{
    runGuarded([&] {
        switch (button) {
        case First:
            m_table.first();
            break;
        case Prior:
            m_table.prior();
            break;
        case Next:
            m_table.next();
            break;
        case Last:
            m_table.last();
            break;
        case Insert:
            if (m_grid)
                m_grid->setFocus(Qt::OtherFocusReason);
            m_table.insert();
            break;
        case Delete:
            if (Prompter::instance().askOkCancel(DeleteQuestion))
                m_table.deleteRecord();
            break;
        case Edit:
            if (m_grid)
                m_grid->setFocus(Qt::OtherFocusReason);
            m_table.edit();
            break;
        case Post:
            m_table.post();
            break;
        case Cancel:
            m_table.cancel();
            break;
        case Refresh:
            m_table.refresh();
            break;
        }
    });
    // Recomputed after every click, whatever the command changed.
    updateButtons();
}

void DBNavigator::updateButtons()
{
    const bool active = m_table.isActive();
    const bool editing = m_table.isEditing();
    const int row = m_table.currentRow();
    // A current row of -1 (no row) counts as both first and last, disabling all four moves. With 3
    // rows and row 2, atLast is true because 2 >= 3 - 1.
    const bool atFirst = row <= 0;
    const bool atLast = row < 0 || row >= m_table.rowCount() - 1;
    m_buttons[First]->setEnabled(active && !atFirst);
    m_buttons[Prior]->setEnabled(active && !atFirst);
    m_buttons[Next]->setEnabled(active && !atLast);
    m_buttons[Last]->setEnabled(active && !atLast);
    // Insert follows canInsert alone, not whether the table is active.
    m_buttons[Insert]->setEnabled(m_table.canInsert());
    m_buttons[Delete]->setEnabled(active && !m_table.isEmpty());
    m_buttons[Edit]->setEnabled(active && !editing);
    m_buttons[Post]->setEnabled(active && editing);
    m_buttons[Cancel]->setEnabled(active && editing);
    m_buttons[Refresh]->setEnabled(active);
}
