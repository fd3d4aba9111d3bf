#include "print/printoutputs.h"

#include "pdffileprinterservice.h"
#include "print/reportpreview.h"
#include "print/tablereportsource.h"
#include "ui/tformwhichprint.h"
#include "scheduler/ganttview.h"
#include "scheduler/schedulercontrol.h"
#include "ui/dbgrid.h"
#include "ui/formmainfixture.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// The program's print chooser and outputs over the data module's tables and the main window,
// with a printer that writes PDF files. The window shows a project of many tasks, scrolled and
// moved away from where a project change would put it.
class ProgramPrint : public FormMainFixture
{
protected:
    void SetUp() override
    {
        FormMainFixture::SetUp();
        PrinterService::setInstance(&printers);
        TFormMain& form = start();
        addProject(QStringLiteral("倉庫の改修"));
        for (int i = 1; i <= 60; ++i)
            addTask(QStringLiteral("工程%1").arg(i), QDate(2026, 3, 2).addDays(i),
                    QDate(2026, 3, 4).addDays(i));
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        taskLink = std::make_unique<TableReportSource>(tasks());
        projectLink = std::make_unique<TableReportSource>(projects());
        chooser = std::make_unique<TFormWhichPrint>(
            &form, PrintOutputs::standard(taskLink.get(), projectLink.get(), &form));

        // The user's own view: a period picked in the calendar, a task in the middle, and the
        // grids and the chart scrolled elsewhere, the current task out of sight.
        form.cxSchedulerTavimolen->selectDays(DateTime::fromDate(QDate(2026, 3, 11)),
                                              DateTime::fromDate(QDate(2026, 3, 11)), false);
        tasks().moveTo(29);
        for (DBGrid* grid : {form.cxGridTask, form.cxGridTaksList}) {
            QScrollBar* bar = grid->verticalScrollBar();
            ASSERT_GT(bar->maximum(), 0) << "the test needs grids that scroll";
            bar->setValue(bar->maximum());
        }
        QScrollBar* chartBar = form.cxSchedulerTavimolen->ganttView()->horizontalScrollBar();
        chartBar->setValue((chartBar->minimum() + chartBar->maximum()) / 2);
        before = snapshot();
    }

    void TearDown() override
    {
        PrinterService::setInstance(nullptr);
        chooser.reset();
        FormMainFixture::TearDown();
    }

    // Everything printing must leave as it was.
    struct View
    {
        DateTime selectedStart, selectedFinish;
        int chartScroll = 0;
        QVariant project, task;
        QList<int> gridScrolls, gridRows;
        QString title;
        bool operator==(const View&) const = default;
    };

    static View snapshot()
    {
        View view;
        view.selectedStart = FormMain->cxSchedulerTavimolen->selectedStart();
        view.selectedFinish = FormMain->cxSchedulerTavimolen->selectedFinish();
        view.chartScroll = FormMain->cxSchedulerTavimolen->ganttView()->horizontalScrollBar()->value();
        view.project = projects().bookmark();
        view.task = tasks().bookmark();
        for (DBGrid* grid : {FormMain->cxGridProject, FormMain->cxGridTask, FormMain->cxGridTaksList}) {
            view.gridScrolls << grid->verticalScrollBar()->value() << grid->horizontalScrollBar()->value();
            view.gridRows << grid->currentIndex().row();
        }
        view.title = FormMain->windowTitle();
        return view;
    }

    // Clicks "印刷する" in the chooser with both outputs checked; inPreview runs in the
    // preview, which is then closed.
    void print(const std::function<void(ReportPreview&)>& inPreview = {})
    {
        // Lives only as long as this click: a print that shows no preview leaves no timer behind.
        QTimer closer;
        closer.setSingleShot(true);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
            if (!preview)
                return;
            ++previews;
            if (inPreview)
                inPreview(*preview);
            preview->accept();
        });
        closer.start(0);
        chooser->show();
        chooser->BitBtnPrint->click();
    }

    QTemporaryDir dir;
    PdfFilePrinterService printers{dir.path()};
    View before;
    int previews = 0;
    std::unique_ptr<TableReportSource> taskLink, projectLink;
    std::unique_ptr<TFormWhichPrint> chooser;
};

TEST_F(ProgramPrint, PrintingLeavesTheCurrentTaskTheChartPeriodAndTheGridsAsTheyWere)
{
    ASSERT_NE(before.selectedStart.date(), QDate::currentDate().addDays(-2)) << "a period of the user's own";
    print([](ReportPreview& preview) {
        EXPECT_EQ(preview.find(QStringLiteral("工程")), 60) << "every task of the project";
        EXPECT_EQ(preview.find(QStringLiteral("倉庫の改修")), 1);
    });
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(testPrompter().errors().isEmpty());
    ASSERT_EQ(printers.jobs.size(), 1) << "the window image after the preview";
    EXPECT_TRUE(snapshot() == before);
    EXPECT_EQ(tasks().currentRow(), 29);
    EXPECT_EQ(FormMain->cxSchedulerTavimolen->selectedStart().date(), QDate(2026, 3, 9))
        << "the week the user picked";
}

TEST_F(ProgramPrint, FailingSaveOfAPendingTaskEditIsShownOnceAndStopsThePrint)
{
    // Another task's display-order number: the save breaks the unique index.
    tasks().edit();
    tasks().fieldByName(QStringLiteral("DispOrder")).setAsInteger(1);
    before = snapshot();

    print();
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(testPrompter().errors().size(), 1) << testPrompter().errors().join('\n').toStdString();
    EXPECT_TRUE(printers.jobs.isEmpty()) << "the window image is not printed after the error";
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_EQ(chooser->result(), QDialog::Accepted);
    EXPECT_EQ(tasks().state(), DataSetState::Edit) << "the edit stays for the user to mend";
    EXPECT_TRUE(snapshot() == before);

    tasks().cancel();
    testPrompter().clear();
    print();
    EXPECT_EQ(previews, 1) << "the program carries on and prints";
    EXPECT_TRUE(testPrompter().errors().isEmpty());
}

} // namespace
