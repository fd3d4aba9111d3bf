/*
 * Drives the scheduler control through its gantt view with real mouse, key and context-menu
 * events, then checks the stored events, the view's rows, the selection and the time scale. The
 * fixture stores three December 2026 events, and menus are found as the application's active
 * popup. Deleting and creating events go through injected callbacks (a delete confirmation and a
 * dialog runner) and a scripted prompter, so no real dialog blocks a test. Label menus read the
 * label list the fixture exposes, which tests fill or clear first.
 */
#include "ganttfixture.h"

#include "base/prompter.h"
#include "scheduler/datenavigator.h"
#include "scheduler/eventhint.h"
#include "scheduler/schedulereventdialog.h"
#include "support/scriptedprompter.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QTest>

namespace {
// Builds on GanttFixture, whose storage, control, view, label list and helpers (day, event, onBar,
// stored) every test here shares; each test starts from the three events stored below.
class SchedulerControlTest : public GanttFixture
{
protected:
    SchedulerControlTest()
    {
        // The three bars overlap on 12/9 and the third sits lowest, so emptyTimeLineAt can aim
        // below bar 3; with ids 1 to 3 stored, a new event gets id 4 and its own fourth row.
        storage.setEvents({event(1, "first", day(12, 7), day(12, 11)),
                           event(2, "second", day(12, 8), day(12, 9)),
                           event(3, "third", day(12, 9), day(12, 10))});
    }

    // Opens the context menu at a point of the view; the caller closes it.
    QMenu* contextMenuAt(const QPoint& point)
    {
        // The event carries both the viewport position and its global screen position. sendEvent
        // delivers it synchronously, so on return the menu the view opened, if any, is the active
        // popup, and null means none opened.
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, viewport()->mapToGlobal(point));
        QApplication::sendEvent(viewport(), &event);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    static QStringList texts(const QMenu* menu)
    {
        QStringList result;
        for (const QAction* action : menu->actions())
            result.append(action->text());
        return result;
    }

    // Compares the full action text, mnemonic ampersand included, so callers pass strings such as
    // 削除(&D); returns null when nothing matches.
    static QAction* action(const QMenu* menu, const QString& text)
    {
        for (QAction* action : menu->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }

    // Fills the list with five named colours, then five uncaptioned white entries, ten in all.
    // White therefore sits at indexes 0 and 5 to 9, which the label submenu tests count on.
    void loadDefaultLabels()
    {
        labels.clear();
        labels.append(0x00FFFFFF, QStringLiteral("なし"));
        labels.append(0x008080FF, QStringLiteral("重要"));
        labels.append(0x0000FFFF, QStringLiteral("注意"));
        labels.append(0x00FFB062, QStringLiteral("要連絡"));
        labels.append(0x00C0C0C0, QStringLiteral("要準備"));
        for (int i = 6; i <= 10; ++i)
            labels.append(0x00FFFFFF, QString());
    }

    QPoint emptyTimeLineAt(const DateTime& moment) const
    {
        // xOf gives the left edge of the moment's column, and five pixels in keeps the point
        // inside that day. Sixty pixels below bar 3, the lowest bar, puts it on empty time line
        // rather than on a bar.
        const int x = int(view().scale().xOf(moment)) + 5;
        return {x, int(view().barRect(3).bottom()) + 60};
    }
};
} // namespace

TEST_F(SchedulerControlTest, DeleteKeyAsksOncePerSelectedEvent)
{
    QStringList asked;
    // The callback runs once per selected event, in selection order, and its return value decides
    // whether that event is deleted.
    control.setBeforeDeleting([&](const SchedulerEvent& event) {
        asked.append(event.caption);
        return Prompter::instance().askOkCancel(QStringLiteral("削除しますか？"));
    });
    // Answers are used in order: the question for event 1 is cancelled, the one for event 3
    // confirmed.
    testPrompter().okCancelAnswers = {false, true};
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, onBar(1));
    // Control-click adds bar 3 to the selection started on bar 1 instead of replacing it, so both
    // are asked about.
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::ControlModifier, onBar(3));
    QTest::keyClick(&view(), Qt::Key_Delete);

    EXPECT_EQ(asked, QStringList({"first", "third"}));
    EXPECT_EQ(testPrompter().textsOf("okcancel"), QStringList({"削除しますか？", "削除しますか？"}));
    EXPECT_TRUE(storage.findEvent(1).has_value());  // cancelled
    EXPECT_FALSE(storage.findEvent(3).has_value()); // confirmed
    // Removing event 3 also removes its row, leaving two of the three.
    EXPECT_EQ(view().rowLayout().rowCount(), 2);
}

TEST_F(SchedulerControlTest, MenusOfferTheirEntries)
{
    loadDefaultLabels();
    QMenu* bar = contextMenuAt(onBar(1));
    ASSERT_NE(bar, nullptr);
    // With labels loaded, the bar menu offers open, label and delete; once the list is cleared,
    // the label entry is left out.
    EXPECT_EQ(texts(bar), QStringList({"開く(&O)", "ラベル(&L)", "削除(&D)"}));
    bar->close();

    labels.clear();
    bar = contextMenuAt(onBar(1));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(texts(bar), QStringList({"開く(&O)", "削除(&D)"}));
    bar->close();

    // On a day scale the empty time line offers a new event and a jump to today; on a year and
    // month scale only the new-event entry remains.
    QMenu* days = contextMenuAt(emptyTimeLineAt(day(12, 9)));
    ASSERT_NE(days, nullptr);
    EXPECT_EQ(texts(days), QStringList({"新規イベント(&N)", "今日(&O)"}));
    days->close();

    control.setScaleUnits(ScaleUnit::Year, ScaleUnit::Month);
    QMenu* months = contextMenuAt(emptyTimeLineAt(day(12, 9)));
    ASSERT_NE(months, nullptr);
    EXPECT_EQ(texts(months), QStringList({"新規イベント(&N)"}));
    months->close();
}

TEST_F(SchedulerControlTest, LabelSubmenuChecksEveryLabelOfTheSameColour)
{
    loadDefaultLabels();
    // Event 1 is given white, the colour of labels 0 and 5 to 9, and written back so the menu
    // reads it from storage.
    SchedulerEvent white = stored(1);
    white.labelColor = 0x00FFFFFF;
    storage.postEvent(white);

    QMenu* menu = contextMenuAt(onBar(1));
    ASSERT_NE(menu, nullptr);
    const QMenu* submenu = action(menu, "ラベル(&L)")->menu();
    ASSERT_NE(submenu, nullptr);
    QList<int> checked;
    for (int i = 0; i < submenu->actions().size(); ++i) {
        if (submenu->actions().at(i)->isChecked())
            checked.append(i);
    }
    // Every label of the event's colour is checked, not just the first one.
    EXPECT_EQ(checked, QList<int>({0, 5, 6, 7, 8, 9}));
    EXPECT_EQ(submenu->actions().at(1)->text(), "重要");
    const QImage square = submenu->actions().at(1)->icon().pixmap(16, 16).toImage();
    // The icon is filled with the label colour read as 0x00BBGGRR, so 0x008080FF gives red FF,
    // green 80, blue 80, that is (255, 128, 128); the corner pixel is the black border.
    EXPECT_EQ(square.pixelColor(8, 8), QColor(255, 128, 128));
    EXPECT_EQ(square.pixelColor(0, 0), QColor(Qt::black));

    // Triggering label 2 writes its colour 0x0000FFFF into event 1 in storage.
    submenu->actions().at(2)->trigger();
    menu->close();
    EXPECT_EQ(stored(1).labelColor, 0x0000FFFF);
}

TEST_F(SchedulerControlTest, DefaultLabelColourChecksNoLabel)
{
    loadDefaultLabels();
    // Event 2 keeps the colour it was created with; the test expects that colour to match no
    // label, so no entry may be checked.
    QMenu* menu = contextMenuAt(onBar(2));
    ASSERT_NE(menu, nullptr);
    for (const QAction* label : action(menu, "ラベル(&L)")->menu()->actions())
        EXPECT_FALSE(label->isChecked()) << label->text().toStdString();
    menu->close();
}

TEST_F(SchedulerControlTest, NewEventFromTheTimeLineMenu)
{
    // The runner stands in for running the dialog. It fills the caption, accepts, and returns
    // whether the result is Accepted, which the control takes as the go-ahead to store the event.
    control.setDialogRunner([](SchedulerEventDialog& dialog) {
        dialog.captionEdit()->setText(QStringLiteral("新しいタスク"));
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    });
    QMenu* menu = contextMenuAt(emptyTimeLineAt(day(12, 9)));
    ASSERT_NE(menu, nullptr);
    // The new event starts at the clicked day, 12/9, and spans one day column, ending 12/10.
    action(menu, "新規イベント(&N)")->trigger();
    menu->close();

    const QList<SchedulerEvent> events = storage.events();
    ASSERT_EQ(events.size(), 4);
    const SchedulerEvent& made = events.last();
    // Id 4 follows the stored ids 1 to 3; the checks after the caption pin the defaults a new
    // event gets.
    EXPECT_EQ(made.id, 4);
    EXPECT_EQ(made.caption, "新しいタスク");
    EXPECT_EQ(made.start, day(12, 9));
    EXPECT_EQ(made.finish, day(12, 10));
    EXPECT_EQ(made.type, 0);
    EXPECT_EQ(made.options, SchedulerEvent::Enabled);
    EXPECT_EQ(made.state, SchedulerEvent::Busy);
    EXPECT_EQ(made.labelColor, SchedulerEvent::DefaultLabelColor);
    EXPECT_EQ(made.recurrenceIndex, -1);
    EXPECT_TRUE(made.location.isEmpty());
    // The new event takes row index 3, after the three existing rows, and becomes the only
    // selection.
    EXPECT_EQ(view().rowLayout().rowOfId(4), 3);
    EXPECT_EQ(control.selectedEventIds(), QList<qint64>({4}));
}

TEST_F(SchedulerControlTest, CancelledNewEventCreatesNothing)
{
    // A runner returning false stands for a cancelled dialog, so nothing is stored.
    control.setDialogRunner([](SchedulerEventDialog&) { return false; });
    control.newEvent();
    EXPECT_EQ(storage.events().size(), 3);
}

TEST_F(SchedulerControlTest, SelectingAsWeeksWidensToMondayThroughSunday)
{
    const struct
    {
        const char* name;
        DateTime start, finish;
        bool asDays;
        DateTime first, last;
    } rows[] = {
        {"Saturday as weeks", day(12, 12), day(12, 12), false, day(12, 7), day(12, 13)},
        {"Monday as weeks", day(12, 14), day(12, 14), false, day(12, 14), day(12, 20)},
        {"Sunday as weeks", day(12, 13), day(12, 13), false, day(12, 7), day(12, 13)},
        {"two days as days", day(12, 9), day(12, 10), true, day(12, 9), day(12, 10)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // With asDays false, the selection widens to the Monday-to-Sunday week. Saturday 12/12 and
        // Sunday 12/13 both give 12/7 to 12/13, while Monday 12/14 gives 12/14 to 12/20. With
        // asDays true, 12/9 to 12/10 stay as given.
        control.selectDays(row.start, row.finish, row.asDays);
        EXPECT_EQ(control.selectedStart(), row.first);
        EXPECT_EQ(control.selectedFinish(), row.last);
        const TimeScale& scale = view().scale();
        // Selecting also scrolls the time line so its origin column starts at the first selected
        // day.
        EXPECT_EQ(scale.columnStart(scale.originColumn()), row.first);
        const auto range = view().selectedTimeRange();
        ASSERT_TRUE(range.has_value());
        EXPECT_EQ(range->first, row.first);
        // The view's range is half-open: it ends at the start of the day after the last selected
        // day.
        EXPECT_EQ(range->second, row.last.addDays(1));
    }
}

TEST_F(SchedulerControlTest, TimeLineStartsAtTheNextWorkDayWhenOnlyWorkDaysShow)
{
    control.setWorkDays(0x3C); // Tuesday to Friday
    // With Monday hidden, the selection still starts on Monday 12/7, but the origin moves to the
    // next shown day, Tuesday 12/8.
    control.setWorkDaysOnly(true);
    control.selectDays(day(12, 9), day(12, 9), false);
    const TimeScale& scale = view().scale();
    EXPECT_EQ(control.selectedStart(), day(12, 7));
    EXPECT_EQ(scale.columnStart(scale.originColumn()), day(12, 8));

    // An empty work-day set shows every day even though work days only is still on, so the origin
    // returns to Monday 12/7.
    control.setWorkDays(0);
    control.selectDays(day(12, 9), day(12, 9), false);
    EXPECT_EQ(scale.columnStart(scale.originColumn()), day(12, 7));
}

TEST_F(SchedulerControlTest, SelectedPeriodFollowsScaleChanges)
{
    control.selectDays(day(12, 9), day(12, 9), false);
    // On a year and month scale the marked range covers the whole month, from 12/1 up to 1 January
    // 2027.
    control.setScaleUnits(ScaleUnit::Year, ScaleUnit::Month);
    auto range = view().selectedTimeRange();
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(range->first, day(12, 1));
    EXPECT_EQ(range->second, DateTime::fromDate(2027, 1, 1));

    control.setScaleUnits(ScaleUnit::Week, ScaleUnit::Day);
    // 0x3E keeps Monday to Friday, so the selected week 12/7 to 12/13 is marked only up to the
    // start of Saturday 12/12.
    control.setWorkDays(0x3E);
    control.setWorkDaysOnly(true);
    range = view().selectedTimeRange();
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(range->first, day(12, 7));
    EXPECT_EQ(range->second, day(12, 12)); // the hidden weekend is not marked
}

TEST_F(SchedulerControlTest, TodayEntryBringsTheTimeLineToToday)
{
    QMenu* menu = contextMenuAt(emptyTimeLineAt(day(12, 9)));
    ASSERT_NE(menu, nullptr);
    action(menu, "今日(&O)")->trigger();
    menu->close();
    const TimeScale& scale = view().scale();
    // Today comes from the system clock, so the origin column must start at today's midnight
    // whatever date the test runs on.
    EXPECT_EQ(scale.columnStart(scale.originColumn()), DateTime::fromDate(QDate::currentDate()));
}

TEST_F(SchedulerControlTest, DateNavigatorChoosesTheDaysTheViewStartsAt)
{
    // The signal is emitted as the calendars would on a pick. Wednesday 13 to Friday 15 January
    // stay as chosen, not widened to a week, and the view scrolls to the first of them.
    emit control.dateNavigator()->daysChosen(QDate(2027, 1, 13), QDate(2027, 1, 15));
    EXPECT_EQ(control.selectedStart(), DateTime::fromDate(2027, 1, 13));
    EXPECT_EQ(control.selectedFinish(), DateTime::fromDate(2027, 1, 15));
    EXPECT_EQ(view().scale().columnStart(view().scale().originColumn()), DateTime::fromDate(2027, 1, 13));
}

TEST_F(SchedulerControlTest, ControlHasItsFixedLook)
{
    // The figures of the design: Tahoma 8 point (11 pixels), the calendars 143 pixels wide
    // behind a 5-pixel splitter, rows 36 high, columns at least 15 wide.
    EXPECT_EQ(control.font().family(), "Tahoma");
    EXPECT_EQ(control.font().pixelSize(), 11);
    EXPECT_EQ(control.dateNavigator()->width(), 143);
    EXPECT_EQ(control.splitter()->handleWidth(), 5);
    EXPECT_EQ(control.rowHeight(), 36);
    // A width below the minimum is raised to 15, while a larger width is kept as set.
    control.setUnitWidth(12);
    EXPECT_EQ(control.unitWidth(), 15);
    control.setUnitWidth(35);
    EXPECT_EQ(control.unitWidth(), 35);
}

// The splitter stops where the calendars still show a week of two-digit days side by side,
// also with the column's scroll bar beside them.
TEST_F(SchedulerControlTest, CalendarsCannotBeNarrowedPastTheirDays)
{
    // Asks for a 20-pixel calendar pane; processEvents lets the layout apply the pane's minimum
    // width before it is measured.
    control.splitter()->setSizes({control.width(), 20});
    QApplication::processEvents();
    DateNavigator* navigator = control.dateNavigator();
    const int day = navigator->fontMetrics().horizontalAdvance(QStringLiteral("30"));
    const int scrollBar = navigator->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, navigator);
    // The width is bounded below by seven widths of "30" plus the scroll bar extent in the
    // navigator's own style, and stays under the 143-pixel default, which shows the pane did
    // narrow.
    EXPECT_GE(navigator->width(), 7 * day + scrollBar);
    EXPECT_LT(navigator->width(), 143);
}

TEST(EventHintTest, FourLinesWithTheStoredFinish)
{
    SchedulerEvent event;
    event.caption = QStringLiteral("設計");
    event.complete = 50;
    event.start = DateTime::fromDate(2026, 12, 7);
    event.finish = DateTime::fromDate(2026, 12, 11);
    // The hint lists caption, percent complete, start and finish as yyyy/MM/dd. The finish is the
    // stored 12/11 as it is, and the two-character start and finish labels are padded with an
    // ideographic space.
    EXPECT_EQ(eventHintText(event),
              QStringLiteral("タスク: 設計\n達成度: 50 %\n開\u3000始: 2026/12/07\n終\u3000了: 2026/12/11"));
}
