/*
 * Tests where windows open: first the arithmetic of WindowPlacement::centredInside on fixed
 * rectangles, then, with the main form shown on screen, that a message box asked with no active
 * window is parented to and centred on FormMain, and that a help window stays inside the work
 * area.
 */
#include "ui/windowplacement.h"

#include "formmainfixture.h"
#include "ui/helpwindow.h"
#include "ui/messageboxprompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(WindowPlacement, CentresOverTheOwnerInsideTheWorkArea)
{
    const QRect workArea(0, 0, 1280, 1000);
    // Worked numbers: a 400 by 200 frame centred in the 1000 by 700 owner at (100, 100) starts at
    // (400, 350); in the second case the centred origin (682, 550) overshoots the right edge by
    // 262 and the bottom by 150, so it is pulled back to (420, 400).
    const struct
    {
        const char* name;
        QSize frame;
        QRect owner;
        QRect expected;
    } cases[] = {
        {"centred over the owner", {400, 200}, {100, 100, 1000, 700}, {400, 350, 400, 200}},
        {"owner near the bottom right: moved in", {860, 600}, {600, 500, 1024, 700}, {420, 400, 860, 600}},
        {"owner off the top left: moved in", {400, 200}, {-900, -600, 1000, 700}, {0, 0, 400, 200}},
        {"larger than the work area: shrunk to it", {2000, 1200}, {0, 0, 1024, 700}, workArea},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WindowPlacement::centredInside(c.frame, c.owner, workArea), c.expected);
    }
}

class WindowPlacementOnScreen : public FormMainFixture
{
protected:
    void SetUp() override
    {
        FormMainFixture::SetUp();
        workArea = QRect(0, 0, 1280, 1000);
        TFormMain& form = start();
        form.setGeometry(200, 150, 1024, 700);
        form.show();
        // Waiting for exposure lets the geometry the tests read reflect the window actually shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
};

// A second question right after the first, with no window active yet, still opens over the
// main window (the cascade-delete question of a project with tasks).
TEST_F(WindowPlacementOnScreen, MessageBoxesOpenCentredOnTheMainWindow)
{
    // With no active window, the box must still find FormMain as its parent, as checked below.
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    QWidget* parent = nullptr;
    QRect shown;
    // The zero-delay timer fires once askYesNo's modal loop is running, records the open box and
    // then rejects it, which ends the question.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        parent = box->parentWidget();
        shown = box->geometry();
        box->reject();
    });
    MessageBoxPrompter prompter;
    // Rejecting the box counts as no.
    EXPECT_FALSE(prompter.askYesNo(QStringLiteral("タスクも削除しますか？")));
    EXPECT_EQ(parent, FormMain);
    // A two-pixel Manhattan tolerance allows for rounding when centring.
    EXPECT_LE((shown.center() - FormMain->geometry().center()).manhattanLength(), 2)
        << shown.x() << "," << shown.y();
}

TEST_F(WindowPlacementOnScreen, HelpOpensInsideTheWorkAreaOverTheMainWindow)
{
    const struct
    {
        const char* name;
        QPoint mainWindow;
        bool centred;
    } cases[] = {
        {"centred over the main window", {100, 200}, true},
        {"main window reaching past the screen: moved inside", {600, 500}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // At (600, 500) the 1024 by 700 form reaches past the 1280 by 1000 area, so help cannot be
        // centred on it and only containment is checked.
        FormMain->move(c.mainWindow);
        HelpWindow* help = HelpWindow::showProgramTopic(1);
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(workArea.contains(help->frameGeometry())) << help->x() << "," << help->y();
        if (c.centred) {
            EXPECT_LE((help->frameGeometry().center() - FormMain->frameGeometry().center()).manhattanLength(),
                      2);
        }
        // The returned window is deleted at the end of each case.
        delete help;
    }
}

} // namespace
