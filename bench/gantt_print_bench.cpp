// Printing the whole Gantt chart to PDF, from the chart data to the finished file: a project
// of 200 and of 2,000 tasks over one year, on the month scale (the year fits across a sheet)
// and on the day scale (the year runs over sixteen sheets across). Counters give the file
// size and the page count. A smoke run prints a twentieth of the tasks.
#include "print/fontsubstitutions.h"
#include "print/ganttchartdata.h"
#include "print/ganttchartreport.h"
#include "print/pdfexporter.h"
#include "support/datasetgenerator.h"

#include <QDate>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// count tasks of one to three weeks spread over 2026, every fifth linked to the next.
GanttChartData makeChart(int count, bool months)
{
    GanttChartData data;
    const DateTime first = DateTime::fromDate(2026, 1, 5);
    for (int i = 0; i < count; ++i) {
        SchedulerEvent event;
        event.id = i + 1;
        event.caption = QStringLiteral("タスク %1").arg(i + 1);
        event.start = first.addDays(qint64(i) * 340 / count);
        event.finish = event.start.addDays(7 + i % 15);
        event.complete = (i * 25) % 125;
        event.labelColor = i % 4 == 0 ? SchedulerEvent::DefaultLabelColor : 0x0000FFFF;
        if (i % 5 == 0 && i + 1 < count)
            event.links = {{TaskLink::Kind::FinishToStart, i + 2, -1}};
        data.events.append(event);
    }
    if (months) {
        data.majorUnit = ScaleUnit::Year;
        data.minorUnit = ScaleUnit::Month;
    }
    data.progressStyle = data.totalProgressLine = true;
    data.now = DateTime::fromDate(2026, 6, 15, 12);
    return data;
}

void BM_PrintChartToPdf(benchmark::State& state, int count, bool months)
{
    const GanttChartData data = makeChart(isSmokeRun() ? count / 20 : count, months);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.pdf"));
    qint64 pages = 0;
    for (auto _ : state) {
        const PreparedReport report = GanttChartReport::build(
            data, QStringLiteral("ベンチマーク"), QDate(2026, 12, 12), GanttChartReport::defaultPageSetup());
        PdfExporter::exportReport(report, {}, path);
        pages = report.pages.size();
    }
    state.counters["pages"] = double(pages);
    state.counters["kB"] = double(QFileInfo(path).size()) / 1024.0;
}

} // namespace

BENCHMARK_CAPTURE(BM_PrintChartToPdf, tasks200_months, 200, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrintChartToPdf, tasks200_days, 200, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrintChartToPdf, tasks2000_months, 2000, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrintChartToPdf, tasks2000_days, 2000, false)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // QPdfWriter needs the fonts of a GUI application; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    installFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
