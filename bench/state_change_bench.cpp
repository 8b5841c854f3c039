// The animation step that ends a state and starts the next: the state file
// read key by key, four formulas compiled and run, a 64 × 64 GIF of 8 frames
// decoded and copied into the image control twice. Reports the median.
#include "app/startup.h"
#include "library/form2.h"
#include "platform/application.h"
#include "platform/pointer_watch.h"
#include "platform/timer.h"
#include "player/form7.h"
#include "player/gated_timer.h"
#include "player/playback_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// The [config2] section, lines ending in CRLF, sizes the GIF at 64 × 64, matching the fixture
// copied to 2.gif below.
const char kStateFile[] =
    "[happy_end]\r\ncolimg=3\r\n"
    "[config2]\r\nx=maxleft-width\r\ny=maxtop-height-40\r\nlimx=maxleft-width\r\nlimy=maxtop-height-40\r\n"
    "speedX=0\r\nspeedY=0\r\nSpeedGif=100\r\nflag=1\r\ndlay=0\r\ngifwidth=64\r\ngifheight=64\r\n";

// The target is removed first because QFile::copy will not replace an existing file; any failure
// aborts the run.
void Copy(const QString& from, const QString& to) {
    QFile::remove(to);
    if (!QFile::copy(from, to))
        std::abort();
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(bytes);
}

void BM_StateChange(benchmark::State& state) {
    // Untimed reset before each step: state 1, no delay ticks and the window at EndLeft, EndTop,
    // so every timed call starts from the same place.
    for (auto _ : state) {
        state.PauseTiming();
        StateIndex = 1;
        DelayTicks = 0;
        Form7->move(EndLeft, EndTop);
        state.ResumeTiming();
        Form7->Timer1Timer();
    }
    // Checked once, after all iterations: the last step must have reached state 2 with the
    // fixture's 8 frames.
    if (StateIndex != 2 || AnimationGif->FrameCount() != 8)
        state.SkipWithError("the step did not change to state 2");
}
// Nine repetitions, reporting only their aggregates, among them the median.
BENCHMARK(BM_StateChange)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    // Offscreen unless the caller chose a platform, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settings;
    QTemporaryDir install;
    // Both settings paths point at the temporary folder before the application exists, so the
    // InstallPath written below lands there.
    qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    Application app(argc, argv);
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Morvallin"))
        .setValue(QStringLiteral("InstallPath"), install.path() + u'/');
    Write(install.path() + QStringLiteral("/playlist.txt"), {});

    CreateWindows();  // an empty playlist: nothing is loaded
    // With these timers off, only the benchmark loop drives Form7->Timer1Timer.
    for (TTimer* timer : {Form2->Timer1, Form2->Timer2, Form2->UpdateTimer, Form7->Timer1, Form7->Timer4})
        timer->SetEnabled(false);
    Form7->Timer2->SetEnabled(false);
    Form7->Timer3->SetEnabled(false);

    // Resolved from this source file's own path, so the source tree must be present when the
    // benchmark runs.
    const QString gif = QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../tests/fixtures/gif/walk_64x64.gif"));
    const QString files = install.path() + QStringLiteral("/files/");
    QDir().mkpath(files);
    Copy(gif, files + QStringLiteral("2.gif"));
    Write(files + QStringLiteral("config.ini"), kStateFile);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DestroyWindows();
    return 0;
}
