#include "ui/tasklistchartlink.h"

#include "base/guard.h"
#include "db/table.h"
#include "scheduler/ganttview.h"
#include "scheduler/schedulercontrol.h"
#include "ui/dbgrid.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <utility>

TaskListChartLink::TaskListChartLink(DBGrid& list, QWidget& listFoot, SchedulerControl& chart,
                                     QString keyField, QObject* parent)
    : QObject(parent), m_list(list), m_foot(listFoot), m_chart(chart), m_listBar(*list.verticalScrollBar()),
      m_chartBar(*chart.ganttView()->verticalScrollBar()), m_keyField(std::move(keyField))
{
    // Scrolling by pixels, not by whole rows, so the list can stand at any position the chart does.
    m_list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chart.setRowHeight(m_list.verticalHeader()->defaultSectionSize());
    m_listBar.setSingleStep(m_chart.rowHeight());
    m_foot.setFixedHeight(0);

    connect(&m_listBar, &QScrollBar::valueChanged, this, [this](int value) { scrolled(m_chartBar, value); });
    connect(&m_chartBar, &QScrollBar::valueChanged, this, [this](int value) { scrolled(m_listBar, value); });
    connect(&m_listBar, &QScrollBar::rangeChanged, this, &TaskListChartLink::rangeChanged);
    connect(&m_chartBar, &QScrollBar::rangeChanged, this, &TaskListChartLink::rangeChanged);

    connect(&m_chart, &SchedulerControl::currentEventChanged, this,
            [this](qint64 id) { listFollowsChart(id); });
    connect(&m_list.table(), &Table::currentChanged, this, &TaskListChartLink::chartFollowsList);
    connect(&m_list.table(), &Table::rowsReset, this, &TaskListChartLink::chartFollowsList);
    // Whichever of the two hears of a change first, the second brings the rows in step.
    connect(m_chart.ganttView(), &GanttView::rowsChanged, this, &TaskListChartLink::matchRows);
    connect(m_list.model(), &QAbstractItemModel::modelReset, this, &TaskListChartLink::matchRows);
    connect(m_list.model(), &QAbstractItemModel::rowsInserted, this, &TaskListChartLink::matchRows);

    for (QWidget* watched : {static_cast<QWidget*>(&m_list), m_list.viewport(),
                             static_cast<QWidget*>(m_chart.ganttView()), m_chart.ganttView()->viewport()})
        watched->installEventFilter(this);
    matchRows();
    chartFollowsList();
    alignSoon();
}

void TaskListChartLink::matchRows()
{
    // The chart folds away the tasks reached through the links of a task whose expand button
    // is closed; the list hides the same rows, so the two show the same rows side by side.
    // A task the chart does not know yet (it learns of changes after the list or before it)
    // stays shown until it does.
    const Table& table = m_list.table();
    const GanttRowLayout& chartRows = m_chart.ganttView()->rowLayout();
    const int key = table.isActive() ? table.fieldIndex(m_keyField) : -1;
    const int count = m_list.model()->rowCount();
    for (int viewRow = 0; viewRow < count; ++viewRow) {
        const int row = m_list.tableRow(viewRow);
        bool hidden = false;
        if (key >= 0 && row >= 0 && row < table.rowCount()) {
            const qint64 id = table.row(row).asInteger(key);
            hidden = chartRows.findEvent(id) && chartRows.rowOfId(id) < 0;
        }
        if (m_list.isRowHidden(viewRow) != hidden)
            m_list.setRowHidden(viewRow, hidden);
    }
}

bool TaskListChartLink::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        alignSoon();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void TaskListChartLink::alignSoon()
{
    // Once the layouts have settled: during a resize the widgets around are not yet placed.
    if (std::exchange(m_alignPending, true))
        return;
    QTimer::singleShot(0, this, [this] {
        m_alignPending = false;
        align();
    });
}

void TaskListChartLink::align()
{
    QWidget* window = m_list.window();
    if (window != m_chart.window())
        return;
    const QWidget* chartRows = m_chart.ganttView()->viewport();
    const int listTop = m_list.viewport()->mapTo(window, QPoint()).y();
    const int chartTop = chartRows->mapTo(window, QPoint()).y();
    if (m_chart.headerHeight() != listTop - chartTop)
        m_chart.setHeaderHeight(listTop - chartTop);
    // The foot changes the list's height, which brings another (then settled) alignment.
    const int listBottom = listTop + m_list.viewport()->height();
    const int chartBottom = chartTop + chartRows->height();
    const int foot = std::max(m_foot.height() + listBottom - chartBottom, 0);
    if (foot != m_foot.height())
        m_foot.setFixedHeight(foot);
}

void TaskListChartLink::scrolled(QScrollBar& follower, int value)
{
    if (m_syncing)
        return;
    m_value = value;
    m_syncing = true;
    follower.setValue(value);
    m_syncing = false;
}

void TaskListChartLink::rangeChanged()
{
    // The two ranges change one after the other (the chart at once, the list when it lays
    // itself out): both go back to the chosen position as far as each can.
    if (m_syncing)
        return;
    m_syncing = true;
    m_listBar.setValue(m_value);
    m_chartBar.setValue(m_value);
    const int common = std::min(m_listBar.value(), m_chartBar.value());
    m_listBar.setValue(common);
    m_chartBar.setValue(common);
    m_syncing = false;
}

void TaskListChartLink::chartFollowsList()
{
    const Table& table = m_list.table();
    // A row being inserted has no bar yet.
    const bool onRow = table.isActive() && table.currentRow() >= 0 && table.state() != DataSetState::Insert;
    m_chart.setCurrentEvent(onRow ? table.row(table.currentRow()).asInteger(m_keyField) : 0);
}

void TaskListChartLink::listFollowsChart(qint64 id)
{
    runGuarded([&] { m_list.table().locate(m_keyField, QVariant(id)); });
    // Where the data set really stands, should it have refused to leave its row.
    chartFollowsList();
}
