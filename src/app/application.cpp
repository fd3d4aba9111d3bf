#include "app/application.h"

#include "app/closerequestwatcher.h"
#include "app/firstpaintexit.h"
#include "app/qttranslations.h"
#include "base/guard.h"
#include "base/prompter.h"
#include "data/tdtmtavimolen.h"
#include "print/fontsubstitutions.h"
#include "print/printoutputs.h"
#include "print/tablereportsource.h"
#include "ui/drawnarrowstyle.h"
#include "ui/tformwhichprint.h"
#include "ui/messageboxprompter.h"
#include "ui/schedulerchartdata.h"
#include "ui/tformmain.h"

#include <QApplication>
#include <QTimer>

int runTavimolen(int argc, char** argv)
{
    // Blocks still allocated at exit are reported by LeakSanitizer in the test builds.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavimolen"));
    QApplication::setOrganizationName(QStringLiteral("Holvik"));
    QGuiApplication::setDesktopFileName(QStringLiteral(TAVIMOLEN_APP_ID));
    // The menu bar stays in the window, where the window's layout has room for it. Asking
    // whether the desktop offers a global menu bar would also connect to the session bus
    // (and on a machine without one, start dbus-launch) before the window can show.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    app.setProperty("helpFile", QStringLiteral("Tavimolen.chm"));
    QApplication::setStyle(new DrawnArrowStyle);
    installFontSubstitutions();
    const QtTranslations qtTranslations;

    MessageBoxPrompter prompter;
    Prompter::setInstance(&prompter);

    // A close request that arrives before the main window exists closes it once it is shown.
    bool closeRequested = false;
    CloseRequestWatcher closeRequests([&closeRequested] {
        if (FormMain && FormMain->isVisible())
            FormMain->close();
        else
            closeRequested = true;
    });

    // The data module opens the tables before the main window exists; its hooks check
    // for the window before touching it.
    DtmTavimolen = new TDtmTavimolen;
    runGuarded([] { DtmTavimolen->DataModuleCreate(); });

    new TFormMain; // sets FormMain before its own initialisation runs
    FormMain->show();
    // The report's two data links: the tasks of the current project and the project itself.
    TableReportSource taskLink(DtmTavimolen->ProjectTable);
    TableReportSource projectLink(DtmTavimolen->ProjectMasterTable);
    FormWhichPrint =
        new TFormWhichPrint(FormMain, PrintOutputs::standard(&taskLink, &projectLink, FormMain, [] {
                                return schedulerChartData(*FormMain->cxSchedulerTavimolen);
                            }));

    if (closeRequested)
        QTimer::singleShot(0, FormMain, [] { FormMain->close(); });
    FirstPaintExit::installIfRequested(FormMain);

    const int result = app.exec();

    delete FormWhichPrint;
    FormWhichPrint = nullptr;
    delete FormMain;
    FormMain = nullptr;
    delete DtmTavimolen;
    DtmTavimolen = nullptr;
    Prompter::setInstance(nullptr);
    return result;
}
