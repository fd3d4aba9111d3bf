#pragma once

#include <QString>
#include <QStringList>

// The version box of the help menu: eight lines, the program and its version, the home page,
// how this copy was built, a rule of 23 full-width hyphen-minus signs, two empty lines and the
// request for bug reports with the support address.
QStringList versionLines();
// The lines joined by line breaks, as the box shows them.
QString versionText();
// DispVersionExecute's work: the version box as an information box (title "情報", one OK
// button); returns when it is closed.
void showVersionBox();
