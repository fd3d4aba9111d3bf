/*
 * Checks the print chooser dialog laid over a plain main window, with its three outputs replaced
 * by callbacks that record their names. Print is expected to run the checked outputs in a fixed
 * order: report, then image, then chart. It should then close the dialog as accepted, even when
 * nothing is checked or an output throws. Cancel and Esc close it as rejected without running any
 * output. The boxes keep their state between showings, and the dialog centres over its parent each
 * time it is shown.
 */
#include "ui/tformwhichprint.h"

#include "base/apperror.h"
#include "base/prompter.h"
#include "support/scriptedprompter.h"
#include "ui/treturncheckbox.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The chooser over a main window, with outputs that record their order.
class Chooser : public ::testing::Test
{
protected:
    // The main window is placed and shown first so the chooser has a parent to centre over.
    // setOutputs takes the report, image and whole-chart outputs in that order, matching
    // CheckProject, CheckGantt and CheckGanttAll.
    Chooser()
    {
        mainWindow.setGeometry(100, 80, 1000, 700);
        mainWindow.show();
        form.setOutputs({[this] { calls.append("report"); }, [this] { calls.append("image"); },
                         [this] { calls.append("chart"); }});
    }

    QWidget mainWindow;
    // Parented to mainWindow, which is declared first so that it is built before the form and
    // destroyed after it.
    TFormWhichPrint form{&mainWindow};
    QStringList calls;
};

TEST_F(Chooser, LayoutAndTexts)
{
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("\u3000何を印刷しますか？"));
    EXPECT_EQ(form.size(), QSize(370, 169));
    // Equal minimum and maximum sizes keep the user from resizing the dialog.
    EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "fixed size";
    EXPECT_EQ(form.font().family(), "Meiryo UI");
    EXPECT_EQ(form.font().pixelSize(), 15);
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));

    const struct
    {
        QWidget* widget;
        QRect geometry;
        const char* caption;
    } rows[] = {
        {form.CheckProject, {16, 16, 189, 17}, "プロジェクト表を印刷する"},
        {form.CheckGantt, {16, 44, 209, 17}, "ガント図（画面）を印刷する"},
        {form.CheckGanttAll, {16, 72, 233, 17}, "ガントチャート全体を印刷する"},
        {form.BitBtnPrint, {76, 116, 105, 37}, "印刷する"},
        {form.BitBtn2, {192, 116, 105, 37}, "キャンセル"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(row.widget->geometry(), row.geometry);
        EXPECT_EQ(qobject_cast<QAbstractButton*>(row.widget)->text(), QString::fromUtf8(row.caption));
    }
    // By default the report and the window image are printed, but not the whole chart.
    EXPECT_TRUE(form.CheckProject->isChecked());
    EXPECT_TRUE(form.CheckGantt->isChecked());
    EXPECT_FALSE(form.CheckGanttAll->isChecked());
    EXPECT_TRUE(form.BitBtnPrint->isDefault());
    EXPECT_FALSE(form.BitBtnPrint->icon().isNull());
    EXPECT_FALSE(form.BitBtn2->icon().isNull());
    // Tab order, wrapping round.
    EXPECT_EQ(form.CheckProject->nextInFocusChain(), form.CheckGantt);
    EXPECT_EQ(form.CheckGantt->nextInFocusChain(), form.CheckGanttAll);
    EXPECT_EQ(form.CheckGanttAll->nextInFocusChain(), form.BitBtnPrint);
    EXPECT_EQ(form.BitBtnPrint->nextInFocusChain(), form.BitBtn2);
}

TEST_F(Chooser, CentredOverTheMainWindow)
{
    form.show();
    // Centring is redone on every show: after the main window moves by (200, 120), the form
    // follows it.
    EXPECT_EQ(form.frameGeometry().center(), mainWindow.frameGeometry().center());
    form.hide();
    mainWindow.move(300, 200);
    form.show();
    EXPECT_EQ(form.frameGeometry().center(), mainWindow.frameGeometry().center());
}

TEST_F(Chooser, PrintProducesTheCheckedOutputsInOrderAndCloses)
{
    const struct
    {
        const char* name;
        bool project, gantt, chart;
        QStringList expected;
    } rows[] = {
        {"both: the preview first, then the image", true, true, false, {"report", "image"}},
        {"only the window image", false, true, false, {"image"}},
        {"only the report", true, false, false, {"report"}},
        {"neither: nothing printed", false, false, false, {}},
        {"all three: the whole chart last", true, true, true, {"report", "image", "chart"}},
        {"only the whole chart", false, false, true, {"chart"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        calls.clear();
        form.CheckProject->setChecked(row.project);
        form.CheckGantt->setChecked(row.gantt);
        form.CheckGanttAll->setChecked(row.chart);
        // Shown again each round because Print hides the form; the call order follows the outputs,
        // not the order the boxes were set.
        form.show();
        form.BitBtnPrint->click();
        EXPECT_EQ(calls, row.expected);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    // None of these print paths may show a message through the prompter.
    EXPECT_TRUE(testPrompter().shown.isEmpty());
}

TEST_F(Chooser, ErrorStopsTheRestShowsInTheErrorBoxAndStillCloses)
{
    // The report output throws AppError after logging, so the image output after it never runs
    // although its box is checked.
    form.setOutputs({[this] {
                         calls.append("report");
                         throw AppError("レポートを作成できません");
                     },
                     [this] { calls.append("image"); },
                     {}});
    form.show();
    form.BitBtnPrint->click();
    EXPECT_EQ(calls, QStringList{"report"});
    // The AppError message reaches the user through the prompter's error box, formatted as
    // errorBoxText gives it, and the dialog still ends as accepted.
    EXPECT_EQ(testPrompter().errors(), QStringList{errorBoxText("レポートを作成できません")});
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(Chooser, EnterPressesPrintEscAndCancelCloseWithoutPrinting)
{
    form.show();
    form.CheckGantt->setFocus();
    // Enter on a box presses the default Print with the default checks, so the calls are report
    // then image.
    QTest::keyClick(form.CheckGantt, Qt::Key_Return);
    EXPECT_EQ(calls, QStringList({"report", "image"}));
    EXPECT_EQ(form.result(), QDialog::Accepted);

    calls.clear();
    form.show();
    // Esc is sent to the form itself and rejects it; the Cancel button below does the same.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);

    form.show();
    form.BitBtn2->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(Chooser, EnterOnAFocusedButtonPressesThatButton)
{
    const struct
    {
        const char* name;
        QPushButton* button;
        QDialog::DialogCode result;
        QStringList printed;
    } cases[] = {
        {"キャンセル cancels", form.BitBtn2, QDialog::Rejected, {}},
        {"印刷する prints", form.BitBtnPrint, QDialog::Accepted, {"report", "image"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        c.button->setFocus();
        // The focus moves the default to the focused button, so Enter presses Cancel when Cancel
        // has the focus.
        EXPECT_TRUE(c.button->isDefault()); // shows as the button Enter presses
        QTest::keyClick(c.button, Qt::Key_Return);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), c.result);
        EXPECT_EQ(calls, c.printed);
    }
    // Once the form is hidden and no button has the focus, Print is the default again.
    EXPECT_TRUE(form.BitBtnPrint->isDefault()); // the designed default once the focus is gone
}

TEST_F(Chooser, BoxesKeepTheirStateBetweenShowings)
{
    form.show();
    form.CheckProject->setFocus();
    // Space toggles a box: CheckProject goes off and CheckGanttAll on, so the print runs image
    // then chart.
    QTest::keyClick(form.CheckProject, Qt::Key_Space);
    EXPECT_FALSE(form.CheckProject->isChecked());
    form.CheckGanttAll->setFocus();
    QTest::keyClick(form.CheckGanttAll, Qt::Key_Space);
    form.BitBtnPrint->click();
    EXPECT_EQ(calls, QStringList({"image", "chart"}));

    // Shown modally again, as the main window does, and closed with Esc.
    QTimer::singleShot(0, &form, [this] {
        EXPECT_FALSE(form.CheckProject->isChecked());
        EXPECT_TRUE(form.CheckGantt->isChecked());
        EXPECT_TRUE(form.CheckGanttAll->isChecked());
        form.reject();
    });
    EXPECT_EQ(form.exec(), QDialog::Rejected);
}

} // namespace
