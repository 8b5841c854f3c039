#include "player/form7.h"

#include "app/resources_init.h"
#include "platform/colors.h"
#include "platform/handler.h"
#include "platform/timer.h"
#include "player/colour_key_mask.h"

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
    Timer2 = new TTimer(this, 1, true);
    Timer2->OnTimer = [this] { Timer2Timer(); };
    Timer3 = new TTimer(this, 1, false);
    Timer3->OnTimer = [this] { Timer3Timer(); };
    Timer4 = new TTimer(this, 3000, true);
    Timer4->OnTimer = [this] { Timer4Timer(); };
}

void TForm7::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    RunGuarded([this] { FormPaint(); });
}
