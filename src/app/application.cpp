#include "app/application.h"

#include <QApplication>

int runTavimolen(int argc, char** argv)
{
    QApplication app(argc, argv);
    return 0;
}
