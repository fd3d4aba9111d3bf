/*
 * Checks caption entry on the selected bar from the keyboard and from an input method. A plain key
 * or a composition opens the in-place editor, and a conversion left unconfirmed is stored when the
 * focus leaves. The task dialog must also take full-width digits. Each test starts with the window
 * active, bar 1 selected and the view focused, because key and input method events go to the
 * focused widget.
 */
#include "ganttfixture.h"

#include "scheduler/schedulereventdialog.h"
#include "support/inputmethodevents.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

// Typing on the selected bar edits its caption in place, as F2 does, with or without an
// input method; a conversion left unconfirmed is stored when the user moves on.
namespace {

class GanttTypingTest : public GanttFixture
{
protected:
    // The window must be active, or focus and input method events never reach the view.
    void SetUp() override
    {
        storage.setEvents(
            {event(1, "first", day(12, 7), day(12, 11)), event(2, "second", day(12, 9), day(12, 10))});
        control.show();
        control.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&control));
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, onBar(1));
        // The second click's delayed edit is not wanted here.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        // If the delayed edit opened anyway, Escape closes it without saving, so each test starts
        // with the editor hidden.
        if (view().captionEditor() && view().captionEditor()->isVisible())
            QTest::keyClick(view().captionEditor(), Qt::Key_Escape);
        ASSERT_TRUE(view().hasFocus());
    }
};

TEST_F(GanttTypingTest, TypingOnTheSelectedBarEditsItsCaption)
{
    QTest::keyClick(&view(), Qt::Key_A);
    // The second key goes to whatever has focus now; "ab" shows that the first key opened the
    // editor, kept its letter and moved the focus into it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B);
    QLineEdit* editor = view().captionEditor();
    ASSERT_TRUE(editor && editor->isVisible());
    EXPECT_EQ(editor->text(), "ab");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(stored(1).caption, "ab");
}

TEST_F(GanttTypingTest, ACompositionOnTheSelectedBarOpensTheEditorAtTheBar)
{
    sendComposition(QStringLiteral("かいはつ"));
    QLineEdit* editor = view().captionEditor();
    ASSERT_TRUE(editor && editor->isVisible());
    // The input method still talks to the view, and learns where the editor's cursor is.
    QInputMethodQueryEvent query(Qt::ImCursorRectangle);
    QApplication::sendEvent(QGuiApplication::focusObject(), &query);
    auto* focus = qobject_cast<QWidget*>(QGuiApplication::focusObject());
    ASSERT_NE(focus, nullptr);
    // The rectangle is in the focus object's coordinates, so adding that widget's screen origin
    // moves its centre to screen coordinates before it is compared with the editor's screen
    // rectangle.
    const QPoint cursor = query.value(Qt::ImCursorRectangle).toRect().center() + focus->mapToGlobal(QPoint());
    EXPECT_TRUE(QRect(editor->mapToGlobal(QPoint()), editor->size()).contains(cursor));

    sendComposition(QStringLiteral("開発"));
    sendConfirmed(QStringLiteral("開発"));
    // Confirming the conversion must leave the editor focused, so Return reaches it and saves the
    // caption.
    EXPECT_TRUE(editor->hasFocus());
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(stored(1).caption, QStringLiteral("開発"));
}

TEST_F(GanttTypingTest, AConversionLeftInTheCaptionIsStoredOnLeaving)
{
    // Runs once typed straight onto the bar and once after F2 has opened the editor.
    for (const bool withF2 : {false, true}) {
        SCOPED_TRACE(withF2 ? "F2 first" : "typed");
        view().setFocus();
        if (withF2)
            QTest::keyClick(&view(), Qt::Key_F2);
        sendComposition(QStringLiteral("しけん"));
        sendComposition(QStringLiteral("試験"));
        // The user clicks somewhere else in the window.
        control.setFocus();
        EXPECT_FALSE(view().captionEditor()->isVisible());
        EXPECT_EQ(stored(1).caption, QStringLiteral("試験"));
        // Puts the original caption back for the next pass.
        storage.postEvent(event(1, "first", day(12, 7), day(12, 11)));
    }
}

TEST_F(GanttTypingTest, TheTaskDialogTakesFullWidthDigits)
{
    SchedulerEventDialog dialog(stored(1), labels, {});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QSpinBox* complete = dialog.completeSpin();
    complete->setFocus();
    // Selecting all makes the typed digits replace the current value.
    complete->selectAll();
    sendConfirmed(QStringLiteral("７５"));
    QDateTimeEdit* start = dialog.startEdit();
    start->setFocus();
    // Only the year section is selected, so the four digits replace the year.
    start->setSelectedSection(QDateTimeEdit::YearSection);
    sendConfirmed(QStringLiteral("２０２６"));
    EXPECT_EQ(complete->value(), 75);
    EXPECT_EQ(start->date().year(), 2026);
}

} // namespace
