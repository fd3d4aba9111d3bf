#pragma once

#include <QString>

// The running executable's file name without folder and extension, as the program was
// started: a link to the executable under another name is a copy of its own, with its own
// settings and data folder. Needs a QCoreApplication.
QString executableBaseName();
