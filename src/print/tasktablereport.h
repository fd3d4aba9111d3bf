#pragma once

#include "print/reporttemplate.h"

// The report frxReportTavimolen: the tasks of the current project as a table on A4 portrait.
// Its data links are "frxDBDataset1" (the tasks, walked by MasterData1) and "frxDBDataset2"
// (the current project, read at its current row).
ReportTemplate taskTableReport();

namespace TaskTableLinks {
inline const char* const Tasks = "frxDBDataset1";
inline const char* const Project = "frxDBDataset2";
} // namespace TaskTableLinks
