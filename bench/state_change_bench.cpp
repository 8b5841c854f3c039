// The animation step that ends a state and starts the next: the state file
// read key by key, four formulas compiled and run, a 64 × 64 GIF of 8 frames
// decoded and copied into the image control twice. Reports the median.
#include "app/startup.h"
#include "bench_program.h"
#include "library/form2.h"
#include "platform/application.h"
#include "platform/timer.h"
#include "player/form7.h"
#include "player/playback_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

const char kStateFile[] =
    "[happy_end]\r\ncolimg=3\r\n"
    "[config2]\r\nx=maxleft-width\r\ny=maxtop-height-40\r\nlimx=maxleft-width\r\nlimy=maxtop-height-40\r\n"
    "speedX=0\r\nspeedY=0\r\nSpeedGif=100\r\nflag=1\r\ndlay=0\r\ngifwidth=64\r\ngifheight=64\r\n";

void Copy(const QString& from, const QString& to) {
    QFile::remove(to);
    if (!QFile::copy(from, to))
        std::abort();
}

void BM_StateChange(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        StateIndex = 1;
        DelayTicks = 0;
        Form7->move(EndLeft, EndTop);
        state.ResumeTiming();
        Form7->Timer1Timer();
    }
    if (StateIndex != 2 || AnimationGif->FrameCount() != 8)
        state.SkipWithError("the step did not change to state 2");
}
BENCHMARK(BM_StateChange)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    BenchProgram program(argc, argv);
    const QString installPath = program.Install();
    BenchProgram::Write(installPath + QStringLiteral("/playlist.txt"), {});

    CreateWindows();  // an empty playlist: nothing is loaded
    BenchProgram::StopTimers();

    const QString gif = QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../tests/fixtures/gif/walk_64x64.gif"));
    const QString files = installPath + QStringLiteral("/files/");
    QDir().mkpath(files);
    Copy(gif, files + QStringLiteral("2.gif"));
    BenchProgram::Write(files + QStringLiteral("config.ini"), kStateFile);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DestroyWindows();
    return 0;
}
