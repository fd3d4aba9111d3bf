/*
 * Starts a QApplication, offscreen unless a platform is already chosen, installs one
 * ScriptedPrompter for the whole run and registers a listener that empties it before each test;
 * testPrompter() hands out that same object.
 */
#include "support/scriptedprompter.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {
ScriptedPrompter* g_testPrompter = nullptr;

// Every test starts with an empty script and no recorded boxes.
class PrompterReset : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { g_testPrompter->clear(); }
};
} // namespace

ScriptedPrompter& testPrompter()
{
    return *g_testPrompter;
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ScriptedPrompter prompter;
    g_testPrompter = &prompter;
    Prompter::setInstance(&prompter);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new PrompterReset);
    return RUN_ALL_TESTS();
}
