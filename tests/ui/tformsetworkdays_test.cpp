/*
 * Exercises the work-day dialog in a temporary home, with the main window replaced by callbacks
 * that log what the dialog asks of it. Each test builds the dialog through the fixture after
 * storing any values, and the stored days use Sunday-first key names while the boxes run Monday
 * first. Pressing OK is expected to write all seven values in a single file write and pass the
 * scheduler a seven-bit mask. After that, OK re-runs the work-days-only display when that option
 * is on. Cancel and Esc are expected to reject, and Cancel to leave the settings file byte for
 * byte as it was.
 */
#include "ui/tformsetworkdays.h"

#include "settings/settingsstore.h"
#include "settings/workdays.h"
#include "support/fileaccesscounter.h"
#include "support/temphome.h"
#include "ui/treturncheckbox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Key names under WorkDays::Section, in the Sunday-first order that storedValues and
// LoadCase::stored both use.
const QStringList StoredNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// A work-day dialog in a temporary home whose main window only records what it is asked.
class WorkDaysDialogTest : public ::testing::Test
{
protected:
    // Each callback captures this, so the dialog must not outlive the fixture; calls keeps the
    // order the dialog used them in, which the OK tests compare exactly.
    std::unique_ptr<TFormSetWorkDays> createDialog()
    {
        TFormSetWorkDays::MainWindowLink link;
        link.setSchedulerWorkDays = [this](int bits) { calls.append(QStringLiteral("days %1").arg(bits)); };
        // Reports the fixture's onlyWorkDays flag; when it is true, OK is expected to call
        // DispOnlyWeekDayExecute after passing the mask.
        link.onlyWorkDaysShown = [this] { return onlyWorkDays; };
        link.DispOnlyWeekDayExecute = [this] { calls.append(QStringLiteral("DispOnlyWeekDayExecute")); };
        return std::make_unique<TFormSetWorkDays>(link);
    }

    void store(const QString& name, const QString& value)
    {
        SettingsStore().WriteString(WorkDays::Section, name, value);
    }

    // The default "<missing>" tells an absent key apart from any stored value; the result is in
    // StoredNames order, Sunday first.
    QStringList storedValues() const
    {
        QStringList values;
        for (const QString& name : StoredNames)
            values.append(SettingsStore().ReadString(WorkDays::Section, name, QStringLiteral("<missing>")));
        return values;
    }

    // Check states, Monday first as the dialog shows them.
    static QList<bool> checks(const TFormSetWorkDays& dialog)
    {
        QList<bool> states;
        for (TReturnCheckBox* box : {dialog.CheckMon, dialog.CheckTue, dialog.CheckWed, dialog.CheckThu,
                                     dialog.CheckFri, dialog.CheckSat, dialog.CheckSun})
            states.append(box->isChecked());
        return states;
    }

    TempHome home;
    bool onlyWorkDays = false;
    QStringList calls;
};

TEST_F(WorkDaysDialogTest, WithNothingStoredTheBoxesShowEveryDayAsAWorkDayAndOkKeepsThat)
{
    // What is in effect: the chart and the day counts take a day never stored as a work day.
    auto dialog = createDialog();
    // A day with no stored value counts as a work day, so a fresh home shows all seven boxes
    // checked.
    EXPECT_EQ(checks(*dialog), QList<bool>(7, true));
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    // The settings directory may not exist yet in a fresh home, so it is created before the file's
    // accesses are counted.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(home.settingsFile()).absolutePath()));
    FileAccessCounter settingsFile(home.settingsFile());

    dialog->BitBtn1Click();

    // Every box was checked, so each key now holds "1" and the mask 127 has all seven bits set.
    EXPECT_EQ(storedValues(), QStringList(7, QStringLiteral("1")));
    EXPECT_EQ(settingsFile.writes(), 1) << "the seven values go to the file together";
    EXPECT_EQ(calls, QStringList{QStringLiteral("days 127")});
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

struct LoadCase
{
    const char* name;
    QStringList stored;         // Sun ... Sat; empty for a value not stored
    QList<bool> expectedChecks; // Mon ... Sun
};

class WorkDaysLoadTest : public WorkDaysDialogTest, public ::testing::WithParamInterface<LoadCase>
{};

TEST_P(WorkDaysLoadTest, ShowsTheStoredDaysWithMissingOnesAsWorkDays)
{
    const LoadCase& c = GetParam();
    // Empty entries are skipped, leaving that key absent rather than stored empty; this is how the
    // third case tests a missing day.
    for (int day = 0; day < 7; ++day)
        if (!c.stored[day].isEmpty())
            store(StoredNames[day], c.stored[day]);
    // The dialog is built only after the values are stored, so its boxes reflect what it loads.
    EXPECT_EQ(checks(*createDialog()), c.expectedChecks);
}

// In the second case, Sunday "2" and Monday "-1" are nonzero integers, so the first and last
// Monday-first checks are true. In the third, Sunday "abc" and Saturday "yes" are not integers and
// Tuesday is absent, so those three are work days while every stored "0" is not.
INSTANTIATE_TEST_SUITE_P(Stored, WorkDaysLoadTest,
                         ::testing::Values(LoadCase{"MondayToFriday",
                                                    {"0", "1", "1", "1", "1", "1", "0"},
                                                    {true, true, true, true, true, false, false}},
                                           LoadCase{"AnyIntegerButZeroIsAWorkDay",
                                                    {"2", "-1", "0", "0", "0", "0", "0"},
                                                    {true, false, false, false, false, false, true}},
                                           LoadCase{"MissingOrNoIntegerIsAWorkDay",
                                                    {"abc", "0", "", "0", "0", "0", "yes"},
                                                    {false, true, false, false, false, true, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkDaysDialogTest, OkStoresTheBoxesAndAppliesThemToTheScheduler)
{
    auto dialog = createDialog();
    dialog->CheckSat->setChecked(false);
    dialog->CheckSun->setChecked(false);

    dialog->BitBtn1Click();

    // Unchecking the weekend stores "0" for Sun and Sat and leaves Mon to Fri at "1"; in the mask,
    // Monday to Friday are 2+4+8+16+32 = 62.
    EXPECT_EQ(storedValues(), (QStringList{"0", "1", "1", "1", "1", "1", "0"}));
    EXPECT_EQ(calls, QStringList{QStringLiteral("days 62")}); // 0x3E: Monday to Friday
}

TEST_F(WorkDaysDialogTest, OkReappliesOnlyWorkDaysWhenThatOptionIsOn)
{
    onlyWorkDays = true;
    for (const QString& name : StoredNames)
        store(name, name == QStringLiteral("Sun") ? QStringLiteral("1") : QStringLiteral("0"));
    auto dialog = createDialog();
    dialog->CheckSat->setChecked(true);

    dialog->BitBtn1Click();

    // The order is part of what is checked: the new mask goes to the scheduler before the
    // work-days-only display is reapplied.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("days 65"), QStringLiteral("DispOnlyWeekDayExecute")}));
}

TEST_F(WorkDaysDialogTest, CancelAfterChangingBoxesChangesNothing)
{
    // Storing one value makes the settings file exist, so its bytes can be compared after Cancel.
    store(QStringLiteral("Mon"), QStringLiteral("1"));
    QFile file(home.settingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    auto dialog = createDialog();
    dialog->CheckMon->setChecked(false);
    dialog->CheckSun->setChecked(true);
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    dialog->BitBtn2Click();

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Byte equality shows Cancel wrote nothing, not even the keys it did not change.
    EXPECT_EQ(file.readAll(), before);
    EXPECT_TRUE(calls.isEmpty());
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(WorkDaysDialogTest, LaysOutTheDaysMondayFirstWithTheButtonsLastInTabOrder)
{
    auto dialog = createDialog();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("労働日の設定"));
    EXPECT_EQ(dialog->size(), QSize(365, 272));
    EXPECT_EQ(dialog->font().pixelSize(), 15);
    EXPECT_EQ(dialog->Label1->text(), QStringLiteral("労働日（ワークデイ）にチェックを付けてください。"));

    const QList<QWidget*> expected = {dialog->CheckMon, dialog->CheckTue, dialog->CheckWed,
                                      dialog->CheckThu, dialog->CheckFri, dialog->CheckSat,
                                      dialog->CheckSun, dialog->BitBtn1,  dialog->BitBtn2};
    const QStringList captions = {"月曜日", "火曜日", "水曜日", "木曜日", "金曜日",
                                  "土曜日", "日曜日", "&OK",    "ｷｬﾝｾﾙ"};
    // Walks the real focus chain from Monday and skips widgets that take no focus, such as the
    // label, so the order checked is the tab order.
    QWidget* widget = dialog->CheckMon;
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(widget, expected[i]);
        EXPECT_EQ(widget->property("text").toString(), captions[i]);
        if (i < 7) {
            // Boxes sit 23 pixels apart from y = 43; Sunday, at i = 6, is at y = 181.
            EXPECT_EQ(widget->geometry(), QRect(40, 43 + 23 * i, 97, 17));
            EXPECT_TRUE(static_cast<TReturnCheckBox*>(widget)->ReturnNext);
        }
        do
            widget = widget->nextInFocusChain();
        while (widget->focusPolicy() == Qt::NoFocus);
    }
    // OK is the default button, which lets a plain Enter on a box accept the dialog.
    EXPECT_TRUE(dialog->BitBtn1->isDefault());
}

TEST_F(WorkDaysDialogTest, EnterOnABoxPressesOkAndEscCancels)
{
    struct Case
    {
        const char* name;
        Qt::Key key;
        QDialog::DialogCode result;
    } cases[] = {{"Enter", Qt::Key_Return, QDialog::Accepted}, {"Esc", Qt::Key_Escape, QDialog::Rejected}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = createDialog();
        QSignalSpy finished(dialog.get(), &QDialog::finished);
        dialog->show();
        // The dialog is made active and waited on before any key is sent, so the key reaches a
        // focused box in an active window.
        QApplication::setActiveWindow(dialog.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        dialog->CheckWed->setFocus();
        // Enter on a box presses the default OK rather than moving on, and Esc rejects; each case
        // also checks that finished fires exactly once.
        QTest::keyClick(dialog->CheckWed, c.key);
        ASSERT_EQ(finished.count(), 1);
        EXPECT_EQ(dialog->result(), c.result);
    }
}

TEST_F(WorkDaysDialogTest, ShiftEnterOnMondayWrapsAroundToCancel)
{
    auto dialog = createDialog();
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    dialog->CheckMon->setFocus();
    // Shift+Enter goes to the previous tab stop, and from Monday, the first, that wraps to Cancel;
    // Cancel only receives the focus and is not pressed, so the dialog stays open.
    QTest::keyClick(dialog->CheckMon, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), dialog->BitBtn2);
    EXPECT_TRUE(dialog->isVisible());
}

} // namespace

TEST_F(WorkDaysDialogTest, EnterPressesTheFocusedButtonElsewhereOk)
{
    struct Case
    {
        const char* name;
        const char* focus;
        QDialog::DialogCode result;
        bool stored;
    } cases[] = {
        {"on キャンセル: cancels", "BitBtn2", QDialog::Rejected, false},
        {"on OK: saves", "BitBtn1", QDialog::Accepted, true},
        {"on a box: the default OK", "CheckFri", QDialog::Accepted, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the settings file puts every key back to missing, so the stored check shows
        // whether this case saved.
        QFile::remove(SettingsStore().filePath()); // nothing stored yet
        auto dialog = createDialog();
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        auto* focus = dialog->findChild<QWidget*>(QString::fromLatin1(c.focus));
        focus->setFocus();
        // The focused button shows as the one Enter presses.
        if (auto* button = qobject_cast<QPushButton*>(focus)) {
            EXPECT_TRUE(button->isDefault());
            EXPECT_EQ(dialog->BitBtn1->isDefault(), button == dialog->BitBtn1);
        }
        QTest::keyClick(focus, Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), c.result);
        // A saved dialog writes all seven keys, so no "<missing>" remains, while a cancelled one
        // leaves every key missing.
        EXPECT_EQ(storedValues().contains(QStringLiteral("<missing>")), !c.stored);
    }
}
