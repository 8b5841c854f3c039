#include "player/form7.h"

#include "app/resources_init.h"
#include "platform/balloon_hint.h"
#include "platform/colors.h"
#include "platform/handler.h"
#include "platform/native_move.h"
#include "platform/pointer_watch.h"
#include "platform/timer.h"
#include "player/colour_key_mask.h"
#include "player/form1.h"
#include "player/gated_timer.h"

#include <algorithm>

TForm7* Form7 = nullptr;

TForm7::TForm7(QWidget* parent) : QWidget(parent) {
    InitResources();
    setupUi(this);
    // Frameless, never on the taskbar, never focused, and placed by the
    // program alone: packs walk characters in from outside the screen.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                   Qt::X11BypassWindowManagerHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette face = palette();
    face.setColor(QPalette::Window, ToQColor(clBtnFace));
    setPalette(face);
    // The colour key and the image's transparent pixels are see-through.
    new ColourKeyMask(this, sImage1);

    Timer1 = new TTimer(this, 100, true);
    Timer1->OnTimer = [this] { Timer1Timer(); };
    sAlphaHints1 = new TsAlphaHints(this);
    sAlphaHints1->OnShowHint = [this](QString& text, bool& canShow, QPoint& point) {
        sAlphaHints1ShowHint(text, canShow, point);
    };
    Timer2 = new PointerWatch(this);
    Timer2->OnChange = [this] { Timer2Timer(); };
    Timer2->WatchWindow(this);
    if (Form1)
        Timer2->WatchWindow(Form1);
    Timer3 = new GatedTimer(this, 1, false, [this] { return !sAlphaHints1->HintShowing(); });
    Timer3->OnTimer = [this] { Timer3Timer(); };
    connect(sAlphaHints1, &TsAlphaHints::ShowingChanged, Timer3, &GatedTimer::Recheck);
    Timer4 = new TTimer(this, 3000, true);
    Timer4->OnTimer = [this] { Timer4Timer(); };
}

void TForm7::resize(int width, int height) {
    // The toolkit resizes the window at the place it knows, that of its own
    // last move: the program's moves go past it (MoveUnframedWindow).
    if (isVisible() && QWidget::pos() != nativePos_)
        QWidget::move(nativePos_);
    QWidget::resize(width, height);
}

void TForm7::move(int left, int top) {
    const bool moved = left != left_ || top != top_;
    left_ = left;
    top_ = top;
    // Far outside every screen the native window stays at the limit, where
    // it shows nothing either.
    constexpr int kLimit = 32767;
    const QPoint native(std::clamp(left, -kLimit, kLimit), std::clamp(top, -kLimit, kLimit));
    if (native != nativePos_ || !isVisible()) {
        nativePos_ = native;
        MoveUnframedWindow(this, native);
    }
    if (moved)
        Timer2->Request();
}

void TForm7::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    RunGuarded([this] { FormPaint(); });
}
