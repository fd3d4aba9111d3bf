#include "print/pdfexportdialog.h"
#include "print/reportpagesetupdialog.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Window frames draw a resize strip under a resizable dialog's buttons; these dialogs are of
// one size, the size of their contents, so the window system offers no resizing.
TEST(PreviewSettingsDialogs, AreOfFixedSizeFittingTheirContents)
{
    const struct
    {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> create;
    } cases[] = {
        {"page setup", [] { return std::make_unique<ReportPageSetupDialog>(ReportPageSetup()); }},
        {"PDF export", [] { return std::make_unique<PdfExportDialog>(PdfExportSettings()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QDialog> dialog = c.create();
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
        EXPECT_EQ(dialog->size(), dialog->sizeHint());
    }
}

} // namespace
