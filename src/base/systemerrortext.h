#pragma once

#include <QString>

// Why a file operation failed, in Japanese sentences for a message box, from the errno value
// the failing system call left. The system's own texts (strerror, and Qt's errorString(), which
// passes them on) are English on most machines. 0 stands for a failure without a known cause.
QString systemErrorText(int error);
