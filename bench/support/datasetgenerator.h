#pragma once

#include <QString>

// The size of the shared data set. A measuring run uses 1,000 projects with 100,000 tasks
// in all, one of them with 10,000. A smoke run (TAVIMOLEN_BENCH_SMOKE set, as ctest does)
// uses a small set, so every benchmark can run once in a sanitizer build within seconds:
// it proves the benchmark still builds and runs, not how fast anything is.
struct DataSetSize
{
    int projects;
    int tasks;
    int largeProjectTasks;
};
bool isSmokeRun();
const DataSetSize& dataSetSize();

// Writes the shared data set through the data module itself: dataSetSize().projects
// projects, one of them (the first in status order, named "large") with
// dataSetSize().largeProjectTasks tasks. Expects HOME/USERPROFILE/XDG_CONFIG_HOME to point
// at an empty home; returns the data directory.
QString generateLargeDataSet();

// The ParentID of the large project in a generated data set.
int largeProjectId();

// A QCoreApplication-free home for a benchmark run: a temporary folder set as HOME,
// USERPROFILE and XDG_CONFIG_HOME for the life of the process.
QString useTemporaryHome();
