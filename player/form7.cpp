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
#include "player/on_screen_part.h"

#include <QGuiApplication>
#include <QScreen>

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
    // The layout's size is the window's first size; the image control lies
    // in the whole area from now on.
    width_ = QWidget::width();
    height_ = QWidget::height();
    wholeArea_ = new QWidget(this);
    wholeArea_->setGeometry(QWidget::rect());
    sImage1->setParent(wholeArea_);
    sImage1->show();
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
    width = std::max(width, 0);
    height = std::max(height, 0);
    const bool resized = width != width_ || height != height_;
    width_ = width;
    height_ = height;
    PlaceNativeWindow();
    // A window that does not show gets no resize event.
    if (resized)
        Timer2->Request();
}

void TForm7::move(int left, int top) {
    const bool moved = left != left_ || top != top_;
    left_ = left;
    top_ = top;
    PlaceNativeWindow();
    if (moved)
        Timer2->Request();
}

void TForm7::PlaceNativeWindow() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const OnScreenPart part = BoundToScreen(left_, top_, width_, height_, screen ? screen->virtualGeometry() : QRect());
    if (part.native.size() != QWidget::size()) {
        // The toolkit resizes the window at the place it knows, that of its
        // own last move: the program's moves go past it (MoveUnframedWindow).
        if (isVisible() && QWidget::pos() != nativePos_)
            QWidget::move(nativePos_);
        QWidget::resize(part.native.size());
    }
    if (part.native.topLeft() != nativePos_ || !isVisible()) {
        nativePos_ = part.native.topLeft();
        MoveUnframedWindow(this, nativePos_);
    }
    // A child widget allocates nothing: only what the native window shows
    // of it is painted. Beyond the toolkit's largest widget the whole area
    // holds nothing but the background, which the native window paints.
    const auto bounded = [](int length) { return std::min(length, QWIDGETSIZE_MAX); };
    const QRect whole(-bounded(part.offset.x()), -bounded(part.offset.y()), bounded(width_), bounded(height_));
    if (wholeArea_->geometry() != whole)
        wholeArea_->setGeometry(whole);
}

void TForm7::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    RunGuarded([this] { FormPaint(); });
}
