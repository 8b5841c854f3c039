// Start-up and one pack load with a large library: "list.ini" holds N packs
// (10,000 unless given as the first argument), all sharing one real pack
// file, and the playlist names ten of them, the last pack among them.
// Prints the time from the first window's creation until all four windows
// are created (the first pack loaded), the time of one more pack load, then
// of the settings window's import of one more pack (registration and
// renumbering), of one renumbering alone right after a write, and of the
// removal of the first available pack.
//   build/bench/large_library_bench [packs]
#include "app/startup.h"
#include "bench_program.h"
#include "library/form2.h"
#include "library/library_files.h"
#include "library/list_box.h"
#include "platform/application.h"
#include "platform/file_dialog.h"
#include "platform/timer.h"
#include "player/form7.h"
#include "player/playback_state.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

QByteArray LibraryIndex(int packs) {
    QByteArray text = "[conf]\r\ncol=" + QByteArray::number(packs) + "\r\n";
    for (int i = 1; i <= packs; ++i)
        text += "[project" + QByteArray::number(i) + "]\r\nproject_name=Pack " + QByteArray::number(i) +
                "\r\npath=demo.wdlp\r\n";
    return text;
}

QByteArray Playlist(int packs) {
    QByteArray text;
    for (int i = packs; i > 0 && i > packs - 10; --i)
        text += "Pack " + QByteArray::number(i) + "\r\n";
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const int packs = argc > 1 && argv[1][0] != '-' ? std::atoi(argv[1]) : 10000;
    BenchProgram program(argc, argv);
    const QString install = program.Install();

    const QString demo = QCoreApplication::applicationDirPath() + QStringLiteral("/../demo/demo.wdlp");
    QDir().mkpath(install + QStringLiteral("/mult"));
    if (!QFile::copy(demo, install + QStringLiteral("/mult/demo.wdlp"))) {
        std::fprintf(stderr, "the demo pack is missing: %s\n", qPrintable(demo));
        return 1;
    }
    BenchProgram::Write(install + QStringLiteral("/list.ini"), LibraryIndex(packs));
    BenchProgram::Write(install + QStringLiteral("/playlist.txt"), Playlist(packs));

    QElapsedTimer clock;
    clock.start();
    CreateWindows();
    const qint64 startupMs = clock.elapsed();
    BenchProgram::StopTimers();

    clock.restart();
    Form7->LoadPack(1);
    const qint64 loadMs = clock.elapsed();
    const bool loaded = AnimationGif->FrameCount() > 0 && Form2->ListBox1->count() == packs - 10;

    // The imported file has a name of its own, so it is copied into "mult".
    const QString imported = program.Install() + QStringLiteral("/imported.wdlp");
    QFile::copy(demo, imported);
    Form2->OpenDialog1->FileName = imported;
    bool canClose = true;
    clock.restart();
    Form2->OpenDialog1CanClose(canClose);
    const qint64 importMs = clock.elapsed();

    clock.restart();
    library::RefrashIndexIni(install + u'/');
    const qint64 renumberMs = clock.elapsed();

    const int available = Form2->ListBox1->count();
    SetSelectedIndex(Form2->ListBox1, 0);
    clock.restart();
    Form2->DelMultClick();
    const qint64 removalMs = clock.elapsed();
    const bool edited = available == packs - 9 && Form2->ListBox1->count() == packs - 10;

    std::printf("%d packs: start-up to all windows created %lld ms, one pack load %lld ms, "
                "one import %lld ms, one renumbering %lld ms, one removal %lld ms%s%s\n",
                packs, static_cast<long long>(startupMs), static_cast<long long>(loadMs),
                static_cast<long long>(importMs), static_cast<long long>(renumberMs),
                static_cast<long long>(removalMs), loaded ? "" : " (FAILED: the pack or the lists did not load)",
                edited ? "" : " (FAILED: the import or the removal did not change the list)");
    DestroyWindows();
    return loaded && edited ? 0 : 1;
}
