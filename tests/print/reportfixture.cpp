/*
 * Builds the report that the print tests share. The Tasks link gets three fixed task rows plus
 * extraTasks copies of one zero-day row, and the Project link gets a single row with the project
 * name. The template is then run through ReportBuilder with a fixed print date. Font substitutions
 * are installed before anything is built.
 */
#include "reportfixture.h"

#include "memoryreportsource.h"
#include "print/fontsubstitutions.h"
#include "print/reportbuilder.h"
#include "print/tasktablereport.h"

PreparedReport sampleTaskReport(int extraTasks, const std::optional<ReportPageSetup>& setup)
{
    installFontSubstitutions();
    // Every row gets the same location and message, so tasks differ only in dates, day count,
    // caption and completion.
    auto task = [](const char* start, const char* last, int days, const char* caption, int complete) {
        return QVariantMap{{"Start", start},
                           {"CalcFinish", last},
                           {"CalcNissuu", days},
                           {"Caption", QString::fromUtf8(caption)},
                           {"Location", QStringLiteral("東京本社")},
                           {"TaskCompleteField", complete},
                           {"Message", QStringLiteral("雨天の場合は翌日に順延")}};
    };
    MemoryReportSource tasks({task("2026/04/01", "2026/04/01", 1, "地鎮祭", 50),
                              task("2026/04/02", "2028/12/27", 1000, "基礎工事", 0),
                              task("2028/12/28", "2029/08/18", 233, "躯体工事", 0)});
    // The extra rows add no days, so the footer's day total stays 1 + 1000 + 233 = 1,234 for any
    // extraTasks; forty of them make the preview tests' report two pages long.
    for (int i = 0; i < extraTasks; ++i)
        tasks.rows.append(task("2029/09/01", "2029/09/02", 0, "追加作業", 0));
    MemoryReportSource project({{{"ProjectName", QStringLiteral("新社屋の建設")}}});
    ReportTemplate report = taskTableReport();
    if (setup)
        report.setPageSetup(*setup);
    ReportBuilder builder(report);
    builder.setDataLink(TaskTableLinks::Tasks, &tasks);
    builder.setDataLink(TaskTableLinks::Project, &project);
    // A fixed print date keeps the title's 印刷日 field the same on every run.
    builder.setPrintDate(QDate(2026, 12, 12));
    return builder.build();
}
