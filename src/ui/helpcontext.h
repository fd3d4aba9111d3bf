#pragma once

class QWidget;

// Help context numbers of the program's controls. A widget carries its number as the dynamic
// property "helpContext"; a widget without one has the number of its nearest ancestor that
// has one, and the main window's number when none has.
constexpr int MainWindowHelpContext = 1;
constexpr int ProjectGridHelpContext = 10;
constexpr int TaskHelpContext = 11; // the task grid and the scheduler
constexpr const char* HelpContextProperty = "helpContext";

void setHelpContext(QWidget* widget, int context);
// The context of widget or of its nearest ancestor that has one; MainWindowHelpContext when
// none has (and for no widget at all).
int helpContextOf(const QWidget* widget);
