/*
 * Runs one table-driven test over the fields the user types into. Each case builds a fresh fixture
 * with one project and one task that has a start and a finish. It then types text into a field of
 * the project or task table through setFieldText. Accepted text is compared with the display after
 * post and refresh. Refused text is compared with the AppError message and with the display value
 * read before the edit.
 */
#include "datamodulefixture.h"

#include "base/apperror.h"
#include "db/fieldref.h"

#include <QDate>

#include <gtest/gtest.h>

// The number and date fields the user types into: what an input method types while it is on
// (full-width digits, signs and separators, ideographic spaces) is the same value, a date
// without a year falls in the current year, and a refusal says what to type.
namespace {

QString thisYear(const char* monthDay)
{
    // Reads the clock at run time, so a year-less expectation tracks the current year: in 2026,
    // thisYear("04/20") gives "2026/04/20".
    return QStringLiteral("%1/%2").arg(QDate::currentDate().year()).arg(QString::fromLatin1(monthDay));
}

// Each case is set on a row of its own table in a new data module; a refused text leaves
// the field as it was.
TEST(NumberFieldsTest, TypedTextIsReadOrRefusedWithTheFormWanted)
{
    // Every date refusal ends with this same tail, whether it is for the start or for the finish.
    const QString dateTail = QStringLiteral("4/20 のように年を省くと今年の日付になります。");
    struct Case
    {
        const char* name;
        // True selects the project table, false the task table.
        bool project;
        const char* field;
        QString typed;
        QString expected; // the text the field then shows, or the refusal
        bool refused;
    };
    // In the year-less February case the typed day depends on the current year: "2/29" in a common
    // year and "2/30" in a leap year. Either way the date does not exist in the year that gets
    // filled in.
    const Case cases[] = {
        {"start month, full-width digits", true, "StartYearMonth", QStringLiteral("２０２７０１"),
         QStringLiteral("202701"), false},
        {"start month, ideographic spaces around", true, "StartYearMonth", QStringLiteral("　２０２７０１　"),
         QStringLiteral("202701"), false},
        {"completion, full-width", false, "TaskCompleteField", QStringLiteral("７５"), QStringLiteral("75"),
         false},
        {"completion, mixed widths", false, "TaskCompleteField", QStringLiteral("1０0"),
         QStringLiteral("100"), false},
        {"start, full-width slashes", false, "Start", QStringLiteral("２０２７／０４／２０"),
         QStringLiteral("2027/04/20"), false},
        {"start, full-width hyphens", false, "Start", QStringLiteral("２０２７－０４－２０"),
         QStringLiteral("2027/04/20"), false},
        {"start, kana-mode minus key", false, "Start", QStringLiteral("２０２７ー４ー２０"),
         QStringLiteral("2027/04/20"), false},
        {"start, kana-mode slash key", false, "Start", QStringLiteral("２０２７・４・２０"),
         QStringLiteral("2027/04/20"), false},
        {"finish, Japanese form", false, "Finish", QStringLiteral("２０２７年４月２１日"),
         QStringLiteral("2027/04/21"), false},
        {"start without a year", false, "Start", QStringLiteral("4/20"), thisYear("04/20"), false},
        {"finish without a year, full-width", false, "Finish", QStringLiteral("１２／３１"),
         thisYear("12/31"), false},
        {"start without a year, Japanese form", false, "Start", QStringLiteral("１月５日"), thisYear("01/05"),
         false},
        {"start month with a slash", true, "StartYearMonth", QStringLiteral("2027/01"),
         QStringLiteral("開始年月は 202701 のように、年と月を 6 桁の数字で入力してください。"), true},
        {"start month in words", true, "StartYearMonth", QStringLiteral("来月"),
         QStringLiteral("開始年月は 202701 のように、年と月を 6 桁の数字で入力してください。"), true},
        {"completion over a hundred", false, "TaskCompleteField", QStringLiteral("１０１"),
         QStringLiteral("達成度には 0 から 100 までの整数を入力してください。"), true},
        {"start, no such day", false, "Start", QStringLiteral("2027/02/30"),
         QStringLiteral("開始日は 2027/04/20 のように、年/月/日 の形で入力してください。") + dateTail, true},
        {"start, 29 February in a common year written without the year", false, "Start",
         QDate::isLeapYear(QDate::currentDate().year()) ? QStringLiteral("2/30") : QStringLiteral("2/29"),
         QStringLiteral("開始日は 2027/04/20 のように、年/月/日 の形で入力してください。") + dateTail, true},
        {"finish, text", false, "Finish", QStringLiteral("あした"),
         QStringLiteral("終了日翌日は 2027/04/21 のように、年/月/日 の形で入力してください。") + dateTail,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new fixture, so a value posted by one case cannot become another case's
        // "before".
        DataModuleFixture f;
        f.addProject(QStringLiteral("P"));
        // The task is given a start and a finish, so the date cases have a non-empty previous
        // value that a refusal must keep.
        f.addTask(QStringLiteral("t"), QStringLiteral("2027-01-01 00:00"),
                  QStringLiteral("2027-01-02 00:00"));
        Table& table = c.project ? f.projects() : f.tasks();
        const int field = table.fieldIndex(QString::fromLatin1(c.field));
        // Captured before edit(), so it is the value already shown on screen that the refusal
        // branch compares against.
        const QString before = table.displayText(table.currentRow(), field);
        table.edit();
        try {
            // A refusal throws here, which skips the accepted-path checks. A text that should be
            // refused but is accepted fails at the next line instead.
            table.setFieldText(field, c.typed);
            EXPECT_FALSE(c.refused) << "accepted";
            table.post();
            // The display is checked after post and refresh, so the comparison is with the posted
            // value and not with the text as typed.
            table.refresh();
            EXPECT_EQ(table.displayText(table.currentRow(), field), c.expected);
        } catch (const AppError& error) {
            EXPECT_TRUE(c.refused) << error.message().toStdString();
            EXPECT_EQ(error.message(), c.expected);
            // The field's display must still equal the value read before the edit, even though
            // setFieldText was called.
            EXPECT_EQ(table.displayText(table.currentRow(), field), before) << "the field keeps its value";
        }
    }
}

} // namespace
