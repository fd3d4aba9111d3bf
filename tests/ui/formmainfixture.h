#pragma once

#include "base/datetime.h"
#include "data/tdtmtavimolen.h"
#include "db/fieldref.h"
#include "settings/settingsstore.h"
#include "support/scriptedprompter.h"
#include "support/temphome.h"
#include "ui/tformmain.h"
#include "ui/workarea.h"

#include <QRect>
#include <QTest>

#include <gtest/gtest.h>

// A program as it starts: settings and data in a temporary home, the data module created,
// then the main window, against a work area the test chooses. Both are torn down after
// each test.
class FormMainFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WorkArea::setSource([this] { return workArea; });
    }

    void TearDown() override
    {
        delete FormMain;
        delete DtmTavimolen;
        WorkArea::setSource({});
    }

    SettingsStore settings() const { return SettingsStore(home.settingsFile()); }

    void startDataModule()
    {
        DtmTavimolen = new TDtmTavimolen;
        DtmTavimolen->DataModuleCreate();
    }

    TFormMain& startForm()
    {
        new TFormMain;
        return *FormMain;
    }

    TFormMain& start()
    {
        startDataModule();
        return startForm();
    }

    // Closes the window as the user would, then starts the program again.
    TFormMain& restart()
    {
        EXPECT_TRUE(FormMain->close());
        delete FormMain;
        delete DtmTavimolen;
        return start();
    }

    // Shows the window and gives it the keyboard, so focus moves between its controls.
    void showActive(TFormMain& form)
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    static Table& projects() { return DtmTavimolen->ProjectMasterTable; }
    static Table& tasks() { return DtmTavimolen->ProjectTable; }

    static void addProject(const QString& name, const QString& unit = QStringLiteral("週"))
    {
        projects().append();
        projects().fieldByName(QStringLiteral("ProjectName")).setAsString(name);
        projects().fieldByName(QStringLiteral("ProjectUnit")).setAsString(unit);
        projects().post();
    }

    static void addTask(const QString& caption, const QDate& start, const QDate& finish,
                        const QVariant& labelColor = {})
    {
        tasks().append();
        tasks().fieldByName(QStringLiteral("Caption")).setAsString(caption);
        tasks().fieldByName(QStringLiteral("Start")).setAsDateTime(DateTime::fromDate(start));
        tasks().fieldByName(QStringLiteral("Finish")).setAsDateTime(DateTime::fromDate(finish));
        tasks().fieldByName(QStringLiteral("LabelColor")).setValue(labelColor);
        tasks().post();
    }

    TempHome home;
    QRect workArea{0, 0, 1920, 1040};
};
