#pragma once

#include <QString>

// Writes the large data set the benchmarks share through the data module itself: 1,000
// projects with 100,000 tasks in all, one of them (the first in status order, named
// "large") with 10,000 tasks. Expects HOME/USERPROFILE/XDG_CONFIG_HOME to point at an empty
// home; returns the data directory.
QString generateLargeDataSet();

// The ParentID of the 10,000-task project in a generated data set.
int largeProjectId();

// A QCoreApplication-free home for a benchmark run: a temporary folder set as HOME,
// USERPROFILE and XDG_CONFIG_HOME for the life of the process.
QString useTemporaryHome();
