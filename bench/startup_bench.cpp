// Start-up to the first painted main window: with the large generated data set, with an
// empty data directory, and the floor (a minimal Qt main window with a table view), each
// measured as a whole process in the same run, with its peak memory.
#include "support/datasetgenerator.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

QString g_largeHome;

// Runs program to its exit with HOME (and the settings and data under it) set to home;
// returns the child's peak resident memory in KiB, or -1 when it failed.
long runToFirstPaint(const QByteArray& program, const QString& home)
{
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("HOME", home.toUtf8().constData(), 1);
        setenv("USERPROFILE", home.toUtf8().constData(), 1);
        setenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8().constData(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("TAVIMOLEN_EXIT_AFTER_FIRST_PAINT", "1", 1);
        execl(program.constData(), program.constData(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

void measure(benchmark::State& state, const QByteArray& program, const QString& home)
{
    long peak = 0;
    for (auto _ : state) {
        const long kib = runToFirstPaint(program, home);
        if (kib < 0) {
            state.SkipWithError("the program did not reach its first paint");
            return;
        }
        peak = std::max(peak, kib);
    }
    state.counters["peak_MiB"] = double(peak) / 1024.0;
}

void BM_StartupLargeDataSet(benchmark::State& state)
{
    measure(state, TAVIMOLEN_BINARY, g_largeHome);
}
BENCHMARK(BM_StartupLargeDataSet)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartupEmptyDataDirectory(benchmark::State& state)
{
    QTemporaryDir home;
    measure(state, TAVIMOLEN_BINARY, home.path());
}
BENCHMARK(BM_StartupEmptyDataDirectory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartupFloorMinimalQtWindow(benchmark::State& state)
{
    QTemporaryDir home;
    measure(state, TAVIMOLEN_FLOOR_BINARY, home.path());
}
BENCHMARK(BM_StartupFloorMinimalQtWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    {
        QCoreApplication app(argc, argv);
        g_largeHome = useTemporaryHome();
        const QString dataDir = generateLargeDataSet();
        // The program looks for its data under its own name.
        QDir().mkpath(g_largeHome + QStringLiteral("/Documents"));
        QDir().rename(dataDir, g_largeHome + QStringLiteral("/Documents/Tavimolen"));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
