/*
 * Builds SchedulerEventDialog over an event, a three-entry label list and the events it may link
 * to, sets its widgets through the dialog's accessors, then reads the outcome from editedEvent()
 * or the dialog result. The fixture's labels put white at indexes 0 and 2 with 重要 between them.
 * task, id 5, is the event being edited, and other, id 6, is a link target. Warnings go to the
 * scripted prompter, so a refused accept is counted rather than shown.
 */
#include "scheduler/schedulereventdialog.h"

#include "scheduler/labellist.h"
#include "support/scriptedprompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {
class SchedulerEventDialogTest : public ::testing::Test
{
protected:
    SchedulerEventDialogTest()
    {
        labels.append(0x00FFFFFF, QStringLiteral("なし"));
        labels.append(0x008080FF, QStringLiteral("重要"));
        labels.append(0x00FFFFFF, QString());
        task.id = 5;
        task.caption = QStringLiteral("設計");
        task.start = DateTime::fromDate(2026, 12, 7);
        task.finish = DateTime::fromDate(2026, 12, 11);
        task.options = SchedulerEvent::Enabled;
        task.labelColor = 0x00FFFFFF;
        other.id = 6;
        other.caption = QStringLiteral("実装");
    }

    LabelList labels;
    SchedulerEvent task;
    SchedulerEvent other;
};
} // namespace

TEST_F(SchedulerEventDialogTest, ShowsTheFirstLabelOfTheEventsColour)
{
    SchedulerEventDialog white(task, labels, {task, other});
    // Of the two white labels, the first one, at index 0, is selected.
    EXPECT_EQ(white.labelCombo()->currentIndex(), 0);
    EXPECT_EQ(white.labelCombo()->currentText(), "なし");

    // The default label colour matches no label either and comes back from editedEvent untouched.
    task.labelColor = SchedulerEvent::DefaultLabelColor;
    SchedulerEventDialog none(task, labels, {});
    EXPECT_EQ(none.editedEvent().labelColor, SchedulerEvent::DefaultLabelColor);

    task.labelColor = 0x00123456; // no label has it: kept as it is
    SchedulerEventDialog unknown(task, labels, {});
    EXPECT_EQ(unknown.editedEvent().labelColor, 0x00123456);
}

TEST_F(SchedulerEventDialogTest, EditsTheEventsFields)
{
    SchedulerEventDialog dialog(task, labels, {task, other});
    EXPECT_EQ(dialog.editedEvent(), task); // untouched fields give the event back unchanged

    dialog.captionEdit()->setText(QStringLiteral("詳細設計"));
    dialog.locationEdit()->setText(QStringLiteral("本社"));
    dialog.labelCombo()->setCurrentIndex(1);
    // Two steps up from the task's starting value give the 50 checked below.
    dialog.completeSpin()->stepUp();
    dialog.completeSpin()->stepUp();
    // Combo indexes map to values: state index 3 is OutOfOffice, and link kind index 2, chosen
    // below, is FinishToFinish.
    dialog.stateCombo()->setCurrentIndex(3);
    dialog.taskStatusCombo()->setCurrentIndex(1);
    dialog.reminderCheck()->setChecked(true);
    dialog.reminderMinutesSpin()->setValue(30);
    dialog.messageEdit()->setPlainText(QStringLiteral("メモ"));
    dialog.linkKindCombo()->setCurrentIndex(2);
    // The added link points at event 6 with the chosen kind and -1 as its third field.
    dialog.addLinkButton()->click();
    dialog.addLinkButton()->click(); // the same target twice is one link
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);

    const SchedulerEvent edited = dialog.editedEvent();
    EXPECT_EQ(edited.caption, "詳細設計");
    EXPECT_EQ(edited.location, "本社");
    EXPECT_EQ(edited.labelColor, 0x008080FF);
    EXPECT_EQ(edited.complete, 50);
    EXPECT_EQ(edited.state, SchedulerEvent::OutOfOffice);
    EXPECT_EQ(edited.taskStatus, 1);
    // Checking the reminder adds the Reminder flag to the Enabled flag the task already had.
    EXPECT_EQ(edited.options, SchedulerEvent::Enabled | SchedulerEvent::Reminder);
    EXPECT_EQ(edited.reminderMinutesBeforeStart, 30);
    EXPECT_EQ(edited.message, "メモ");
    EXPECT_EQ(edited.links, QList<TaskLink>({{TaskLink::Kind::FinishToFinish, 6, -1}}));
    EXPECT_EQ(edited.start, task.start);
    EXPECT_EQ(edited.finish, task.finish);

    // Removing the selected row leaves no links, so link edits still take effect after accept.
    dialog.linkList()->setCurrentRow(0);
    dialog.removeLinkButton()->click();
    EXPECT_TRUE(dialog.editedEvent().links.isEmpty());
}

TEST_F(SchedulerEventDialogTest, AllDayShowsTheLastDayAndStoresTheDayAfter)
{
    SchedulerEventDialog dialog(task, labels, {});
    // Turning all-day on shows the stored finish 12/11 as the last day, 12/10. A shown finish of
    // 12/14 is then stored as the day after, 12/15, while the start stays 12/7.
    dialog.allDayCheck()->setChecked(true);
    EXPECT_EQ(dialog.finishEdit()->date(), QDate(2026, 12, 10));
    dialog.finishEdit()->setDate(QDate(2026, 12, 14));
    const SchedulerEvent edited = dialog.editedEvent();
    EXPECT_TRUE(edited.hasOption(SchedulerEvent::AllDay));
    EXPECT_EQ(edited.finish, DateTime::fromDate(2026, 12, 15));
    EXPECT_EQ(edited.start, DateTime::fromDate(2026, 12, 7));
}

TEST_F(SchedulerEventDialogTest, FinishBeforeStartIsRefused)
{
    SchedulerEventDialog dialog(task, labels, {});
    // A finish of 12/6 lies before the 12/7 start, so accept refuses, the result stays other than
    // Accepted, and exactly one warning is raised.
    dialog.finishEdit()->setDateTime(QDateTime(QDate(2026, 12, 6), QTime(0, 0)));
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(testPrompter().textsOf("warning").size(), 1);
}
