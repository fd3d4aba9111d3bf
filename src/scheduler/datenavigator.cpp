#include "scheduler/datenavigator.h"

#include <QApplication>
#include <QColor>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QLocale>
#include <QScrollArea>
#include <QStyle>
#include <QTableView>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include <algorithm>

DateNavigator::DateNavigator(QWidget* parent) : QWidget(parent)
{
    // The months keep the height their rows need; when the column is lower than the three
    // together, it scrolls rather than cutting off the last month.
    auto* scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("DateNavigatorScrollArea"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setWidgetResizable(true);
    auto* months = new QWidget(scrollArea);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scrollArea);

    auto* layout = new QVBoxLayout(months);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (int i = 0; i < MonthCount; ++i) {
        auto* calendar = new QCalendarWidget(months);
        calendar->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
        calendar->setFirstDayOfWeek(Qt::Monday);
        calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
        // The navigation bar shows by default; showing it explicitly laid the calendar out
        // once more while the window was being built.
        // The column is narrower than a calendar's preferred size; the day cells shrink to
        // fit its width, never below the height that shows every week.
        calendar->setMinimumWidth(1);
        calendar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        if (auto* days = calendar->findChild<QTableView*>()) {
            days->horizontalHeader()->setMinimumSectionSize(1);
            days->verticalHeader()->setMinimumSectionSize(1);
            // A day number always shows whole: in a cell narrowed by the column's scroll bar
            // it would otherwise be cut to "…" though its digits still fit the cell.
            days->setTextElideMode(Qt::ElideNone);
        }
        layout->addWidget(calendar);
        m_calendars.append(calendar);
        connect(calendar, &QCalendarWidget::clicked, this, &DateNavigator::choose);
        // Paging any calendar pages all three together, keeping the months consecutive.
        connect(calendar, &QCalendarWidget::currentPageChanged, this, [this, i](int year, int month) {
            const QDate top = QDate(year, month, 1).addMonths(-i);
            showMonths(top.year(), top.month());
        });
    }
    layout->addStretch();
    scrollArea->setWidget(months);
}

QSize DateNavigator::minimumSizeHint() const
{
    // A day keeps a little room on either side, so that neighbouring numbers do not touch.
    const int day = fontMetrics().horizontalAdvance(QStringLiteral("30")) + 4;
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return {7 * day + scrollBar, QWidget::minimumSizeHint().height()};
}

void DateNavigator::showSelection(const QDate& first, const QDate& last)
{
    m_first = first;
    m_last = last;
    // Selecting a date selects it in every calendar, which turns their pages; the months are
    // set afterwards, and stay as they are while the first chosen day is on one of them.
    const QCalendarWidget* top = m_calendars.first();
    const QDate shownFrom(top->yearShown(), top->monthShown(), 1);
    markSelection();
    if (first < shownFrom || first >= shownFrom.addMonths(MonthCount))
        showMonths(first.year(), first.month());
    else
        showMonths(shownFrom.year(), shownFrom.month());
}

void DateNavigator::showMonths(int year, int month)
{
    if (m_syncing)
        return;
    m_syncing = true;
    for (int i = 0; i < MonthCount; ++i) {
        const QDate page = QDate(year, month, 1).addMonths(i);
        m_calendars.at(i)->setCurrentPage(page.year(), page.month());
    }
    m_syncing = false;
}

void DateNavigator::choose(const QDate& date)
{
    const bool extend = (QApplication::keyboardModifiers() & Qt::ShiftModifier) && m_first.isValid();
    const QDate first = extend ? std::min(m_first, date) : date;
    const QDate last = extend ? std::max(m_first, date) : date;
    emit daysChosen(first, last);
}

void DateNavigator::markSelection()
{
    QTextCharFormat marked;
    marked.setBackground(QColor(200, 220, 250));
    for (QCalendarWidget* calendar : std::as_const(m_calendars)) {
        calendar->setDateTextFormat(QDate(), QTextCharFormat());
        if (m_first.isValid() && m_first.daysTo(m_last) < 400) {
            for (QDate day = m_first; day <= m_last; day = day.addDays(1))
                calendar->setDateTextFormat(day, marked);
        }
        const QSignalBlocker blocker(calendar);
        calendar->setSelectedDate(m_first);
    }
}
