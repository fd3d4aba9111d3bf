#pragma once

#include <QObject>
#include <QString>

class DBGrid;
class QScrollBar;
class QWidget;
class SchedulerControl;

// Makes the task list and the chart beside it read as one table. Their rows are the same rows:
// as high as the list's rows and at the same tops, because the chart's time scale reaches down
// to the bottom of the list's header, and the list ends where the chart's rows end, above the
// chart's horizontal scroll bar (an empty foot under the list fills that strip). So both scroll
// over the same range, and one vertical position moves both, whichever of them the user
// scrolls; the list shows no scroll bar of its own. The current row is the same in both: the
// bar the user makes current moves the list's data set to its row (found by the key field),
// and the data set's current row becomes the chart's current bar. The rows the chart folds
// away under a closed expand button are hidden in the list as well.
class TaskListChartLink : public QObject
{
public:
    TaskListChartLink(DBGrid& list, QWidget& listFoot, SchedulerControl& chart, QString keyField,
                      QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void alignSoon();
    void align();
    void scrolled(QScrollBar& follower, int value);
    void rangeChanged();
    void matchRows();
    void chartFollowsList();
    void listFollowsChart(qint64 id);

    DBGrid& m_list;
    QWidget& m_foot;
    SchedulerControl& m_chart;
    QScrollBar& m_listBar;
    QScrollBar& m_chartBar;
    QString m_keyField;
    int m_value = 0; // the position the user chose last; kept while a range is briefly too short
    bool m_syncing = false;
    bool m_alignPending = false;
};
