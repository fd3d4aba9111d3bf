// Undo and redo of a shift of every task of the 10,000-task project, against the shift
// itself: the undo puts back all the rows the shift wrote, every column, in one transaction.
#include "ops/taskdateshifter.h"
#include "support/benchdoubles.h"
#include "support/datasetgenerator.h"
#include "support/largeproject.h"

#include "data/tdtmtavimolen.h"
#include "data/undoredo.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

YesPrompter g_prompter;
PlainWindow g_window;
TDtmTavimolen* g_data = nullptr;

void shiftAll(ShiftDirection direction)
{
    g_data->ProjectTable.first();
    TaskDateShifter(*g_data).shift(direction, 3, ShiftScope::CurrentAndAfter);
}

void BM_ShiftAllTasksThreeDays(benchmark::State& state)
{
    bool later = true;
    for (auto _ : state) {
        shiftAll(later ? ShiftDirection::Later : ShiftDirection::Earlier);
        later = !later;
        // The steps would pile up over the run; the history is not what is measured here.
        state.PauseTiming();
        g_data->undoHistory.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * dataSetSize().largeProjectTasks);
}
BENCHMARK(BM_ShiftAllTasksThreeDays)->Unit(benchmark::kMillisecond);

void BM_UndoShiftOfAllTasks(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        g_data->undoHistory.clear();
        shiftAll(ShiftDirection::Later);
        state.ResumeTiming();
        UndoRedo(*g_data).undo();
    }
    g_data->undoHistory.clear();
    state.SetItemsProcessed(state.iterations() * dataSetSize().largeProjectTasks);
}
BENCHMARK(BM_UndoShiftOfAllTasks)->Unit(benchmark::kMillisecond);

void BM_RedoShiftOfAllTasks(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        g_data->undoHistory.clear();
        shiftAll(ShiftDirection::Later);
        UndoRedo(*g_data).undo();
        state.ResumeTiming();
        UndoRedo(*g_data).redo();
        state.PauseTiming();
        UndoRedo(*g_data).undo();
        state.ResumeTiming();
    }
    g_data->undoHistory.clear();
    state.SetItemsProcessed(state.iterations() * dataSetSize().largeProjectTasks);
}
BENCHMARK(BM_RedoShiftOfAllTasks)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Prompter::setInstance(&g_prompter);
    useTemporaryHome();
    generateLargeDataSet();

    const std::unique_ptr<TDtmTavimolen> data = openLargeProject(g_window);
    if (!data)
        return 1;
    g_data = data.get();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
