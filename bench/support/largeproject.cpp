/*
 * Opens the data module with the given window hooks and moves to the large project. It hands the
 * module over only when that project's task count matches the generated size.
 */
#include "support/largeproject.h"

#include "support/datasetgenerator.h"

#include "data/tdtmtavimolen.h"

#include <cstdio>

std::unique_ptr<TDtmTavimolen> openLargeProject(MainWindowHooks& window)
{
    auto data = std::make_unique<TDtmTavimolen>();
    data->setMainWindowHooks(&window);
    data->DataModuleCreate();
    data->ProjectMasterTable.locate(QStringLiteral("ParentID"), largeProjectId());
    if (data->ProjectTable.rowCount() != dataSetSize().largeProjectTasks) {
        std::fprintf(stderr, "the large project is not current\n");
        return nullptr;
    }
    return data;
}
