#pragma once

#include <QDate>
#include <QList>
#include <QWidget>

class QCalendarWidget;

// Three month calendars stacked in a column, showing consecutive months. Clicking a day
// chooses it; Shift+click chooses the days from the previously chosen one to it. The chosen
// days are marked in all three calendars.
class DateNavigator : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MonthCount = 3;

    explicit DateNavigator(QWidget* parent = nullptr);

    // Marks the days first..last and shows the month of first at the top.
    void showSelection(const QDate& first, const QDate& last);
    QCalendarWidget* calendar(int index) const { return m_calendars.at(index); }
    // No narrower than a week of two-digit days beside the scroll bar the column may need:
    // a narrower column would run the day numbers into each other.
    QSize minimumSizeHint() const override;

signals:
    // The user chose the days first..last.
    void daysChosen(const QDate& first, const QDate& last);

private:
    void showMonths(int year, int month);
    void choose(const QDate& date);
    void markSelection();

    QList<QCalendarWidget*> m_calendars;
    QDate m_first;
    QDate m_last;
    bool m_syncing = false;
};
