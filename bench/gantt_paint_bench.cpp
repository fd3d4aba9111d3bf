// Painting the Gantt chart into a 1600 x 900 image: the cost must not grow with the number
// of tasks, since only the rows, columns and links in view are painted. A 10,000-task chart
// is painted at its top, in its middle and with work days only, against a 30-task chart;
// one drag step (new dates for the mouse position and the repaint) is measured too.
#include "scheduler/ganttdrag.h"
#include "scheduler/ganttpainter.h"
#include "scheduler/ganttrowlayout.h"
#include "scheduler/ganttviewstate.h"
#include "scheduler/timescale.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {
constexpr int Width = 1600;
constexpr int Height = 900;

// count tasks of one to two weeks, each starting a day after the one before, every fifth
// linked to the next, with varying labels and completion.
QList<SchedulerEvent> makeEvents(int count)
{
    QList<SchedulerEvent> events;
    events.reserve(count);
    const DateTime first = DateTime::fromDate(2026, 1, 5);
    for (int i = 0; i < count; ++i) {
        SchedulerEvent event;
        event.id = i + 1;
        event.caption = QStringLiteral("タスク %1").arg(i + 1);
        event.start = first.addDays(i / 3);
        event.finish = event.start.addDays(7 + i % 8);
        event.options = SchedulerEvent::Enabled;
        event.complete = (i * 25) % 125;
        event.labelColor = i % 4 == 0 ? SchedulerEvent::DefaultLabelColor : 0x0000FFFF;
        if (i % 5 == 0 && i + 1 < count)
            event.links = {{TaskLink::Kind::FinishToStart, i + 2, -1}};
        events.append(event);
    }
    return events;
}

struct Chart
{
    Chart(int count, bool middle, bool workDaysOnly)
    {
        layout.setEvents(makeEvents(count));
        layout.setFolding(true);
        scale.setUnitWidth(35);
        scale.setWorkDays(0x3E);
        scale.setWorkDaysOnly(workDaysOnly);
        const int topRow = middle ? count / 2 : 0;
        scale.setOrigin(layout.eventAtRow(topRow).start.addDays(-3));
        state.scrollY = layout.rowTop(topRow);
        state.progressStyle = true;
        state.totalProgressLine = true;
        state.expandButtons = true;
        state.now = layout.eventAtRow(topRow).start.addDays(5);
        font.setPixelSize(11);
    }

    void paint(QImage& image) const
    {
        QPainter painter(&image);
        painter.setFont(font);
        GanttPainter(scale, layout, state).paint(painter, image.rect());
    }

    TimeScale scale;
    GanttRowLayout layout;
    GanttViewState state;
    QFont font{QStringLiteral("Tahoma")};
};

void BM_PaintChart(benchmark::State& bench, int count, bool middle, bool workDaysOnly)
{
    const Chart chart(count, middle, workDaysOnly);
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : bench) {
        chart.paint(image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK_CAPTURE(BM_PaintChart, tasks30_top, 30, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintChart, tasks10000_top, 10000, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintChart, tasks10000_middle, 10000, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintChart, tasks10000_middle_workdays, 10000, true, true)
    ->Unit(benchmark::kMillisecond);

void BM_DragStep(benchmark::State& bench)
{
    Chart chart(10000, true, true);
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    const int row = chart.layout.rowAt(chart.state.scrollY) + 3;
    const SchedulerEvent& event = chart.layout.eventAtRow(row);
    const double pressX = chart.scale.xOf(event.start) + 10;
    GanttDrag drag(chart.scale, event, GanttDrag::Mode::Move, pressX);
    int step = 0;
    for (auto _ : bench) {
        chart.state.preview = drag.moveTo(pressX + (step++ % 20) * 7);
        chart.paint(image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
