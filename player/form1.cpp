#include "player/form1.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setupUi(this);
    // Frameless, never on the taskbar, never taking the focus from the user.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    SetColor(clBtnFace);
    SetAlphaBlendValue(100);
}

void TForm1::SetColor(TColor color) {
    color_ = color;
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ToQColor(color));
    setPalette(colours);
}

void TForm1::SetAlphaBlendValue(int value) {
    alphaBlendValue_ = value;
    const qreal opacity = value / 255.0;
    if (windowOpacity() != opacity)  // an unchanged value costs no window operation
        setWindowOpacity(opacity);
}
