// The animation step, ten times a second: screen check, bar switch-off, bar
// placement, movement, delay count, and the end of a state or of a pack.
#include "app/form3.h"
#include "library/form2.h"
#include "platform/gif_image.h"
#include "platform/ini_file.h"
#include "platform/screen.h"
#include "platform/timer.h"
#include "player/form1.h"
#include "player/form7.h"
#include "player/playback_guard.h"
#include "player/playback_state.h"
#include "player/state_file.h"

#include <cstdint>

namespace {

int ActiveListCount() { return Form2->ListBox2->count(); }

// The playback values are 32-bit integers that wrap at their limits: a
// pack's extreme "dlay", "speedX", "imgs" or "gifheight" must not overflow
// a signed int in the step's sums.
int WrappingAdd(int a, int b) { return int(uint32_t(a) + uint32_t(b)); }

}  // namespace

void TForm7::Timer1Timer() {
    // A tick inside a modal box that a formula of this step or of a load
    // opened: the interrupted work owns the playback state until it returns.
    if (PlaybackInProgress::Active())
        return;
    const PlaybackInProgress inProgress;

    // A new screen size restarts the pack, which records the size. Names
    // taken off the active list may have left the index beyond its end.
    if (ScreenHeight() != MaxTop || ScreenWidth() != MaxLeft) {
        if (ActiveListCount() > 0 && PackIndex > ActiveListCount() - 1)
            PackIndex = 0;
        LoadPack(PackIndex);
    }

    // The active list ran empty: no bar, and its window toggled once.
    if (BarFlag != 0 && ActiveListCount() == 0) {
        BarFlag = 0;
        if (Form1->isVisible()) {
            Form1->hide();
        } else {
            Form1->show();
            Form1->raise();
        }
    }

    PlaceBar();

    move(WrappingAdd(x(), SpeedX), WrappingAdd(y(), SpeedY));

    if (DelayTicks != 0) {
        DelayTicks = WrappingAdd(DelayTicks, -1);
        return;
    }
    if (x() == EndLeft && y() == EndTop)
        EndState();
}

void TForm7::EndState() {
    const TIniFile StateIni(StateFilePath());
    StateIndex = WrappingAdd(StateIndex, 1);
    StateIndex = StateIni.ReadInteger(StateSection(StateIndex), QStringLiteral("imgs"), StateIndex);
    const int colimg = StateIni.ReadInteger(QStringLiteral("happy_end"), QStringLiteral("colimg"), 0);
    if (StateIndex < colimg)
        PlayNextState(StateIni);
    else
        EndPack();
}

void TForm7::PlayNextState(const TIniFile& StateIni) {
    const auto readInteger = [&](const char* key, int defaultValue) {
        return StateIni.ReadInteger(StateSection(StateIndex), QString::fromLatin1(key), defaultValue);
    };
    const auto readString = [&](const char* key, const QString& defaultValue) {
        return StateIni.ReadString(StateSection(StateIndex), QString::fromLatin1(key), defaultValue);
    };

    AnimationGif->Clear();
    DelayTicks = readInteger("dlay", DelayTicks);
    AnimationGif->LoadFromFile(StateImagePath(StateIndex));
    sImage1->resize(readInteger("gifwidth", 0), WrappingAdd(readInteger("gifheight", 0), 10));
    // Wipe what the previous state's image left: the window's background is
    // the colour key, which the window mask leaves see-through.
    update();
    sImage1->SetPicture(*AnimationGif);

    // x and y see the previous state's window size, limx and limy the new one.
    FormulaX = readString("x", FormulaX);
    move(readiniformula(FormulaX), y());
    FormulaY = readString("y", FormulaY);
    move(x(), readiniformula(FormulaY));
    resize(readInteger("gifwidth", 0), WrappingAdd(readInteger("gifheight", 0), 10));
    SpeedX = readInteger("speedX", SpeedX);
    SpeedY = readInteger("speedY", SpeedY);
    SpeedGif = readInteger("SpeedGif", SpeedGif);
    AnimationGif->SetAnimationSpeed(SpeedGif);
    BarFlag = readInteger("flag", BarFlag);
    FormulaLimX = readString("limx", QStringLiteral("0"));
    EndLeft = readiniformula(FormulaLimX);
    FormulaLimY = readString("limy", QStringLiteral("0"));
    EndTop = readiniformula(FormulaLimY);

    // This copy carries the new animation speed.
    sImage1->SetPicture(*AnimationGif);
}

void TForm7::EndPack() {
    SpeedX = 0;
    SpeedY = 0;
    if (ActiveListCount() == 0)
        Timer1->SetEnabled(false);
    if (ActiveListCount() == 0 && sImage1->HasPicture())
        sImage1->ClearPicture();
    ++PackIndex;
    if (PackIndex > ActiveListCount() - 1)
        PackIndex = 0;
    if (ActiveListCount() > 0)
        LoadPack(PackIndex);
    Form3->Label1->setText(QString::number(PackIndex));
}
