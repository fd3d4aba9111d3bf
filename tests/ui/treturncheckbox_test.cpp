/*
 * Drives TReturnCheckBox's key handling in a small dialog whose tab order is first, a, b, ok,
 * cancel, last, with noTab reachable by click only. Each case in a table gives the starting box,
 * the key and modifiers, whether the window has a default button and whether ReturnNext is on. It
 * also gives the expected focus afterwards and whether the default was pressed. Enter and
 * Shift+Enter walk the tab order with wrap-around, except that a default button takes a plain
 * Enter. Plain arrows move among the panel's children regardless of tab stops.
 */
#include "ui/treturncheckbox.h"

#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cctype>

namespace {

// A dialog in tab order: a panel holding first, a, noTab (focus by click only) and b, then the
// buttons ok and cancel, then last. Widgets are named so the table can refer to them.
class KeyDialog
{
public:
    KeyDialog(bool withDefault, bool returnNext)
    {
        // first, a, noTab and b share the panel so that arrow keys stay among them, while last
        // sits directly in the dialog after the buttons.
        auto* layout = new QVBoxLayout(&dialog);
        auto* panel = new QWidget(&dialog);
        auto* panelLayout = new QVBoxLayout(panel);
        first = addBox(panel, panelLayout, "first");
        a = addBox(panel, panelLayout, "a");
        noTab = addBox(panel, panelLayout, "noTab");
        // ClickFocus takes noTab out of the tab order but leaves it in the panel's arrow-key
        // order, which is what tells the two kinds of movement apart in the table.
        noTab->setFocusPolicy(Qt::ClickFocus);
        b = addBox(panel, panelLayout, "b");
        layout->addWidget(panel);
        ok = new QPushButton(QStringLiteral("ok"), &dialog);
        ok->setObjectName("ok");
        ok->setDefault(withDefault);
        // With auto-default off, focus on ok does not make it the default, so withDefault alone
        // decides whether a default exists.
        ok->setAutoDefault(false);
        layout->addWidget(ok);
        auto* cancel = new QPushButton(QStringLiteral("cancel"), &dialog);
        cancel->setObjectName("cancel");
        cancel->setAutoDefault(false);
        layout->addWidget(cancel);
        // last follows cancel in the dialog, so Enter on it wraps round to first.
        last = addBox(&dialog, layout, "last");
        // Set after construction, because the constructor turns ReturnNext on.
        for (TReturnCheckBox* box : {first, a, noTab, b, last})
            box->ReturnNext = returnNext;
        // Shown so that focus can be set and keys can be delivered.
        dialog.show();
    }

    // Finds a box or button by the object name used in the key table.
    QWidget* named(const char* name) { return dialog.findChild<QWidget*>(QString::fromLatin1(name)); }

    QDialog dialog;
    TReturnCheckBox *first, *a, *noTab, *b, *last;
    QPushButton* ok;

private:
    static TReturnCheckBox* addBox(QWidget* parent, QLayout* layout, const char* name)
    {
        auto* box = new TReturnCheckBox(QString::fromLatin1(name), parent);
        box->setObjectName(QString::fromLatin1(name));
        layout->addWidget(box);
        return box;
    }
};

TEST(TReturnCheckBox, ConstructionTurnsReturnNextOn)
{
    TReturnCheckBox box;
    EXPECT_TRUE(box.ReturnNext);
    EXPECT_FALSE(box.isChecked());
}

struct KeyCase
{
    const char* name;
    bool withDefault;
    bool returnNext;
    // Object name of the widget focused before the key is sent.
    const char* start;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* expectedFocus;
    // Whether ok's clicked signal is expected to fire.
    bool expectDefaultPressed;
};

// Under the tab order first, a, b, ok, cancel, last, the next stop from a is b, and the previous
// stop from first wraps to last. Under the panel order first, a, noTab, b, Down from a is noTab
// and Down from b wraps to first.
const KeyCase keyCases[] = {
    // The box's own table, in a window without a default button.
    {"Enter moves to the next tab stop", false, true, "a", Qt::Key_Return, {}, "b", false},
    {"keypad Enter moves to the next tab stop", false, true, "a", Qt::Key_Enter, Qt::KeypadModifier, "b",
     false},
    {"Shift+Enter moves to the previous tab stop", false, true, "a", Qt::Key_Return, Qt::ShiftModifier,
     "first", false},
    {"Ctrl+Enter behaves as Enter", false, true, "a", Qt::Key_Return, Qt::ControlModifier, "b", false},
    {"Ctrl+Shift+Enter behaves as Shift+Enter", false, true, "b", Qt::Key_Return,
     Qt::ControlModifier | Qt::ShiftModifier, "a", false},
    {"Enter on the last control wraps to the first", false, true, "last", Qt::Key_Return, {}, "first", false},
    {"Shift+Enter on the first control wraps to the last", false, true, "first", Qt::Key_Return,
     Qt::ShiftModifier, "last", false},
    {"Alt+Shift+Down moves to the next tab stop", false, true, "a", Qt::Key_Down,
     Qt::AltModifier | Qt::ShiftModifier, "b", false},
    {"Alt+Shift+Up moves to the previous tab stop", false, true, "b", Qt::Key_Up,
     Qt::AltModifier | Qt::ShiftModifier, "a", false},
    // ReturnNext off: Enter is the base check box's; Shift with an arrow still moves.
    {"ReturnNext off: Enter stays", false, false, "a", Qt::Key_Return, {}, "a", false},
    {"ReturnNext off: Shift+Enter stays", false, false, "a", Qt::Key_Return, Qt::ShiftModifier, "a", false},
    {"ReturnNext off: Alt+Shift+Down still moves", false, false, "a", Qt::Key_Down,
     Qt::AltModifier | Qt::ShiftModifier, "b", false},
    // The window's default button takes a plain Enter only.
    {"default button: Enter presses it", true, true, "a", Qt::Key_Return, {}, "a", true},
    {"default button: keypad Enter presses it", true, true, "a", Qt::Key_Enter, Qt::KeypadModifier, "a",
     true},
    {"default button: Shift+Enter moves back", true, true, "a", Qt::Key_Return, Qt::ShiftModifier, "first",
     false},
    {"default button: Ctrl+Enter moves on", true, true, "a", Qt::Key_Return, Qt::ControlModifier, "b", false},
    {"default button, ReturnNext off: Enter presses it", true, false, "a", Qt::Key_Return, {}, "a", true},
    // The window's arrow keys: within the parent, tab stop or not, wrapping inside the parent.
    {"Down moves within the parent ignoring tab stops", false, true, "a", Qt::Key_Down, {}, "noTab", false},
    {"Right moves like Down", false, true, "a", Qt::Key_Right, {}, "noTab", false},
    {"Up moves back ignoring tab stops", false, true, "b", Qt::Key_Up, {}, "noTab", false},
    {"Left moves like Up", false, true, "a", Qt::Key_Left, {}, "first", false},
    {"Shift+Down is the window's, not the box's", false, true, "a", Qt::Key_Down, Qt::ShiftModifier, "noTab",
     false},
    {"Down on the parent's last control wraps within the parent",
     false,
     true,
     "b",
     Qt::Key_Down,
     {},
     "first",
     false},
    {"Up on the parent's first control wraps within the parent",
     false,
     true,
     "first",
     Qt::Key_Up,
     {},
     "b",
     false},
};

class TReturnCheckBoxKeys : public ::testing::TestWithParam<KeyCase>
{};

TEST_P(TReturnCheckBoxKeys, MovesFocusOrPressesDefault)
{
    const KeyCase& c = GetParam();
    KeyDialog window(c.withDefault, c.returnNext);
    // Spying on ok's clicked signal counts default presses; the focus is asserted before the key
    // so that a failed setFocus is not mistaken for a move.
    QSignalSpy pressed(window.ok, &QPushButton::clicked);
    QWidget* start = window.named(c.start);
    start->setFocus();
    ASSERT_EQ(window.dialog.focusWidget(), start);

    QTest::keyClick(start, c.key, c.modifiers);

    // Guards the name lookup below, which would otherwise dereference a null pointer if the focus
    // were lost altogether.
    ASSERT_NE(window.dialog.focusWidget(), nullptr);
    EXPECT_EQ(window.dialog.focusWidget()->objectName(), QString::fromLatin1(c.expectedFocus));
    EXPECT_EQ(pressed.count(), c.expectDefaultPressed ? 1 : 0);
    // Every box starts unchecked, so this catches any key in the table that toggled the box it
    // started on.
    EXPECT_FALSE(qobject_cast<TReturnCheckBox*>(start)->isChecked()) << "no key of the table toggles the box";
}

// gtest parameter names may hold only letters, digits and underscores, so every other character of
// the case name becomes '_'; the cast to unsigned char keeps isalnum defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(KeyTable, TReturnCheckBoxKeys, ::testing::ValuesIn(keyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             }
                             return name;
                         });

TEST(TReturnCheckBox, SpaceTogglesAndKeepsTheFocus)
{
    // A default button exists here, yet Space toggles the box without pressing the button or
    // moving the focus.
    KeyDialog window(true, true);
    QSignalSpy pressed(window.ok, &QPushButton::clicked);
    window.a->setFocus();
    QTest::keyClick(window.a, Qt::Key_Space);
    EXPECT_TRUE(window.a->isChecked());
    EXPECT_EQ(window.dialog.focusWidget(), window.a);
    EXPECT_EQ(pressed.count(), 0);
}

} // namespace
