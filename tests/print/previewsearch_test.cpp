#include "print/reportpreview.h"

#include "reportfixture.h"
#include "support/inputmethodevents.h"

#include <QAction>
#include <QLineEdit>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// The search button takes no focus: a word still being converted in the search box is what
// the user sees there, and is searched for.
TEST(PreviewSearch, AConversionLeftInTheBoxIsSearchedFor)
{
    ReportPreview preview{sampleTaskReport(40)};
    auto* box = preview.findChild<QLineEdit*>();
    ASSERT_NE(box, nullptr);
    sendComposition(QStringLiteral("じちんさい"), box);
    sendComposition(QStringLiteral("地鎮祭"), box);
    QAction* search = nullptr;
    for (QAction* action : preview.findChild<QToolBar*>()->actions())
        if (action->text() == QStringLiteral("検索"))
            search = action;
    ASSERT_NE(search, nullptr);
    search->trigger();
    EXPECT_EQ(box->text(), QStringLiteral("地鎮祭"));
    EXPECT_EQ(preview.highlightsOn(0).size(), 1);
}

} // namespace
