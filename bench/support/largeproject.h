#pragma once

#include <memory>

class MainWindowHooks;
class TDtmTavimolen;

// Opens the generated data set through the data module, as the program does, with the large
// project current. Returns nothing (and says why on stderr) when that project is not there whole.
std::unique_ptr<TDtmTavimolen> openLargeProject(MainWindowHooks& window);
