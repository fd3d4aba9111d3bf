#include "scheduler/datenavigator.h"

#include <QCalendarWidget>
#include <QFont>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Every week row of a month lies inside its calendar's day table, and every day number
// shows whole: a cell narrowed by the column's scroll bar still holds two digits, which are
// drawn rather than cut to "…".
void expectWholeMonth(QCalendarWidget* calendar)
{
    const auto* days = calendar->findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    const int last = days->model()->rowCount() - 1;
    EXPECT_LE(days->rowViewportPosition(last) + days->rowHeight(last), days->viewport()->height());
    EXPECT_GE(days->rowHeight(last), days->fontMetrics().height());
    EXPECT_EQ(days->textElideMode(), Qt::ElideNone);
    for (int column = 0; column < days->model()->columnCount(); ++column)
        EXPECT_GE(days->columnWidth(column), days->fontMetrics().horizontalAdvance(QStringLiteral("30")))
            << "column " << column;
}

TEST(DateNavigator, MonthsFitOrScrollButAreNeverCut)
{
    const struct
    {
        const char* name;
        int height;
        bool scrolls;
    } cases[] = {
        {"a low column scrolls to the third", 250, true},
        {"a tall column shows all three", 900, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DateNavigator navigator;
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(11);
        navigator.setFont(font);
        navigator.resize(143, c.height);
        navigator.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&navigator));

        for (int i = 0; i < DateNavigator::MonthCount; ++i) {
            SCOPED_TRACE(i);
            expectWholeMonth(navigator.calendar(i));
        }
        auto* area = navigator.findChild<QScrollArea*>();
        ASSERT_NE(area, nullptr);
        QScrollBar* bar = area->verticalScrollBar();
        EXPECT_EQ(bar->isVisible(), c.scrolls);
        // Scrolled to the end, the third month is wholly in view.
        bar->setValue(bar->maximum());
        QCalendarWidget* third = navigator.calendar(DateNavigator::MonthCount - 1);
        const QRect shown(third->mapTo(area->viewport(), QPoint(0, 0)), third->size());
        EXPECT_TRUE(area->viewport()->rect().contains(shown)) << shown.y() << "+" << shown.height();
    }
}

} // namespace
