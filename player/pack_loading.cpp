// The animation window's creation, its paint handler and the loading of a
// pack: the play folder refilled from the library, the window made top-most,
// the first state's image, place, speeds, delay, bar edge and end position.
#include "library/form2.h"
#include "library/library_files.h"
#include "library/library_paths.h"
#include "library/list_box.h"
#include "platform/balloon_hint.h"
#include "platform/gif_image.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "platform/screen.h"
#include "platform/window_stacking.h"
#include "platform/zip_file.h"
#include "player/form1.h"
#include "player/form7.h"
#include "player/playback_guard.h"
#include "player/playback_state.h"
#include "player/state_file.h"

namespace {

// Extracts into the play folder the archive of every library section whose
// pack name is the active list's entry at index, exactly, letter case
// included, in section order: a later archive overwrites files of an earlier one.
void ExtractPack(int index) {
    const TIniFile listIni(LibraryDir + QStringLiteral("list.ini"));
    const int col = listIni.ReadInteger(QStringLiteral("conf"), QStringLiteral("col"), 0);
    // Only the sections that exist are visited: a huge "col" must not turn
    // every pack start into billions of reads.
    for (const int i : library::PresentProjectNumbers(listIni)) {
        if (i > col)
            break;
        const QString section = QStringLiteral("project") + QString::number(i);
        if (listIni.ReadString(section, QStringLiteral("project_name"), QString()) != ListItem(Form2->ListBox2, index))
            continue;
        const QString path = listIni.ReadString(section, QStringLiteral("path"), QString());
        TZipFile::ExtractZipFile(library::PackFileOfSection(InstallDir, path), PlayFolder());
    }
}

// Above the windows of other programs, except while one of the program's own
// modal boxes or menus is open; the hover hint's balloon, whose tail points
// into the window, stays above it while it shows.
void RaiseAboveOthers(TForm7* window) {
    if (ModalUiOpen())
        return;
    if (window->sAlphaHints1->HintShowing())
        RaiseDirectlyUnder(window, window->sAlphaHints1->Window());
    else
        window->raise();
}

// Top-most: the window keeps above the windows of other programs. Changing
// the window's flags hides it, so a window that was showing is shown again
// (without activation, as always).
void MakeTopMost(TForm7* window) {
    if (!window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        const bool wasVisible = window->isVisible();
        window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (wasVisible)
            window->show();
    }
    RaiseAboveOthers(window);
}

}  // namespace

void TForm7::FormCreate() {
    PackIndex = 0;
    EndLeft = 0;
    EndTop = 0;
    StateIndex = 0;
    DelayTicks = 0;
    FormulaX = FormulaY = FormulaLimX = FormulaLimY = QStringLiteral("0");
    AnimationGif = new TGIFImage(this);
    // Both windows show without taking the activation (their attributes say so).
    Form1->show();
    show();
    LoadPack(PackIndex);
}

void TForm7::LoadPack(int Index) {
    const PlaybackInProgress inProgress;

    Form2->DeleteFilesFromPath(PlayFolder());
    if (Form2->ListBox2->count() > 0)
        ExtractPack(Index);
    MakeTopMost(this);
    AnimationGif->Clear();
    MaxLeft = ScreenWidth();
    MaxTop = ScreenHeight();
    StateIndex = 1;
    if (Form2->ListBox2->count() > 0)
        AnimationGif->LoadFromFile(StateImagePath(StateIndex));
    sImage1->move(0, sImage1->y());
    AnimationGif->SetAnimate(true);
    AnimationGif->SetAnimateLoop(glEnabled);

    const TIniFile StateIni(StateFilePath());
    // The window takes the image's own size first, so that "width" and
    // "height" in the first state's formulas see it.
    resize(AnimationGif->Width(), AnimationGif->Height() + 10);
    sImage1->resize(AnimationGif->Width(), AnimationGif->Height() + 10);

    // Place and speeds from the section of state 1 ...
    FormulaX = StateIni.ReadString(StateSection(StateIndex), QStringLiteral("x"), FormulaX);
    move(readiniformula(FormulaX), y());
    FormulaY = StateIni.ReadString(StateSection(StateIndex), QStringLiteral("y"), QStringLiteral("0"));
    move(x(), readiniformula(FormulaY));
    SpeedX = StateIni.ReadInteger(StateSection(StateIndex), QStringLiteral("speedX"), SpeedX);
    SpeedY = StateIni.ReadInteger(StateSection(StateIndex), QStringLiteral("speedY"), SpeedY);
    SpeedGif = StateIni.ReadInteger(StateSection(StateIndex), QStringLiteral("SpeedGif"), SpeedGif);
    // ... delay, bar edge and end position from the section that "imgs" names.
    StateIndex = StateIni.ReadInteger(StateSection(StateIndex), QStringLiteral("imgs"), StateIndex);
    DelayTicks = StateIni.ReadInteger(StateSection(StateIndex), QStringLiteral("dlay"), DelayTicks);
    BarFlag = StateIni.ReadInteger(StateSection(StateIndex), QStringLiteral("flag"), BarFlag);
    FormulaLimX = StateIni.ReadString(StateSection(StateIndex), QStringLiteral("limx"), QStringLiteral("0"));
    EndLeft = readiniformula(FormulaLimX);
    FormulaLimY = StateIni.ReadString(StateSection(StateIndex), QStringLiteral("limy"), QStringLiteral("0"));
    EndTop = readiniformula(FormulaLimY);

    AnimationGif->SetAnimationSpeed(SpeedGif);
    sImage1->SetPicture(*AnimationGif);
}

// Every paint puts the window back above the windows of other programs.
void TForm7::FormPaint() { RaiseAboveOthers(this); }
