// Start-up to the first painted main window, each start a whole process: the floor (a
// minimal Qt main window with a table view), the program with empty data and the program
// with the large generated data set. The three start in turn within each round, so that a
// change of the machine's load touches all of them alike; each reports the moment of its
// first paint, and the time from fork to that moment is its start-up (the shutdown is left
// out). Reported: the median of each over the rounds, the ratios to the floor and the peak
// memory. The platform is offscreen unless QT_QPA_PLATFORM says otherwise (xcb with a
// DISPLAY measures under a real X server). TAVIMOLEN_BENCH_BASELINE may name another build of
// the program, measured in the same rounds as "base_empty" and "base_large", for a
// before-and-after comparison.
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
#include <cstdio>
#include <chrono>
#include <optional>
#include <vector>

namespace {

QString g_largeHome;

struct Start
{
    double seconds = 0; // fork to first paint
    long peakKiB = 0;
};

qint64 monotonicNs()
{
    // The clock the program and the floor stamp their first paint with.
    return std::chrono::steady_clock::now().time_since_epoch() / std::chrono::nanoseconds(1);
}

// Runs program to its exit with HOME (and the settings and data under it) set to home;
// nothing when it failed or did not report its first paint.
std::optional<Start> startToFirstPaint(const QByteArray& program, const QString& home)
{
    const QString stampFile = home + QStringLiteral("/first-paint");
    QFile::remove(stampFile);
    const qint64 forkedNs = monotonicNs();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("HOME", home.toUtf8().constData(), 1);
        setenv("USERPROFILE", home.toUtf8().constData(), 1);
        setenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8().constData(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("TAVIMOLEN_EXIT_AFTER_FIRST_PAINT", "1", 1);
        setenv("TAVIMOLEN_FIRST_PAINT_STAMP", stampFile.toUtf8().constData(), 1);
        execl(program.constData(), program.constData(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    QFile stamp(stampFile);
    if (!stamp.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    const qint64 paintedNs = stamp.readAll().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return Start{double(paintedNs - forkedNs) / 1e9, usage.ru_maxrss};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_StartupToFirstPaint(benchmark::State& state)
{
    QTemporaryDir emptyHome;
    struct Contender
    {
        const char* name;
        QByteArray program;
        QString home;
        std::vector<double> seconds;
        long peakKiB = 0;
    };
    QTemporaryDir baseEmptyHome;
    std::vector<Contender> contenders = {
        {"floor", TAVIMOLEN_FLOOR_BINARY, emptyHome.path(), {}},
        {"empty", TAVIMOLEN_BINARY, emptyHome.path(), {}},
        {"large", TAVIMOLEN_BINARY, g_largeHome, {}},
    };
    if (const QByteArray baseline = qgetenv("TAVIMOLEN_BENCH_BASELINE"); !baseline.isEmpty()) {
        contenders.push_back({"base_empty", baseline, baseEmptyHome.path(), {}});
        contenders.push_back({"base_large", baseline, g_largeHome, {}});
    }
    // One start each first, untimed: the first start of the empty home creates its
    // settings and tables, and every program's files come into the page cache.
    if (!isSmokeRun()) {
        for (Contender& c : contenders)
            startToFirstPaint(c.program, c.home);
    }

    for (auto _ : state) {
        for (Contender& c : contenders) {
            const std::optional<Start> start = startToFirstPaint(c.program, c.home);
            if (!start) {
                state.SkipWithError("a program did not reach its first paint");
                return;
            }
            c.seconds.push_back(start->seconds);
            c.peakKiB = std::max(c.peakKiB, start->peakKiB);
        }
    }
    const double floor = median(contenders[0].seconds);
    for (const Contender& c : contenders) {
        const std::string name = c.name;
        const double seconds = median(c.seconds);
        state.counters[name + "_ms"] = seconds * 1000;
        state.counters[name + "_MiB"] = double(c.peakKiB) / 1024;
        if (name != "floor") {
            state.counters[name + "_x"] = seconds / floor;
            state.counters[name + "_mem_x"] = double(c.peakKiB) / double(contenders[0].peakKiB);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    g_largeHome = useTemporaryHome();
    // The data set is written by a child process: a fork copies the parent's peak memory
    // into the child's (and an exec keeps it), so a parent that had grown while writing
    // 100,000 tasks would hide every start's own peak behind its own.
    const pid_t generator = fork();
    if (generator == 0) {
        QCoreApplication app(argc, argv);
        const QString dataDir = generateLargeDataSet();
        // The program looks for its data under its own name.
        QDir().mkpath(g_largeHome + QStringLiteral("/Documents"));
        const bool moved = QDir().rename(dataDir, g_largeHome + QStringLiteral("/Documents/Tavimolen"));
        _exit(moved ? 0 : 1);
    }
    int generated = 0;
    if (generator < 0 || waitpid(generator, &generated, 0) != generator || !WIFEXITED(generated) ||
        WEXITSTATUS(generated) != 0) {
        fprintf(stderr, "startup_bench: the large data set could not be written\n");
        return 1;
    }
    // Rounds, not time, decide the length: medians of a fixed number of interleaved starts.
    benchmark::RegisterBenchmark("BM_StartupToFirstPaint", BM_StartupToFirstPaint)
        ->Iterations(isSmokeRun() ? 1 : 15)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
