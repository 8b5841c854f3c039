// The desktop bar: its creation from the stored settings, the opacity that
// follows the slider, and its placement along the edge the state names.
#include "library/form2.h"
#include "platform/handler.h"
#include "platform/ini_file.h"
#include "platform/pointer_watch.h"
#include "platform/screen.h"
#include "player/bar_placement.h"
#include "player/form1.h"
#include "player/form7.h"
#include "player/playback_state.h"

#include <QTimer>

void TForm1::FormCreate() {
    {
        const TIniFile settings(InstallDir + QStringLiteral("\\config.ini"));
        SetColor(settings.ReadInteger(QStringLiteral("config"), QStringLiteral("color"), Color()));
        // The slider holds the value within 0..255; Timer1Timer applies it.
        Form2->sTrackBar1->setValue(
            settings.ReadInteger(QStringLiteral("config"), QStringLiteral("transparent"), AlphaBlendValue()));
    }
    // The bar follows the slider while the user drags it; nothing runs while
    // the slider stands still.
    connect(Form2->sTrackBar1, &QSlider::valueChanged, this, Guarded([this](int) { Timer1Timer(); }));
    QTimer::singleShot(0, this, Guarded([this] { Timer1Timer(); }));
    // Along the bottom edge of the whole screen.
    setGeometry(0, ScreenHeight() - kBarThickness, ScreenWidth(), kBarThickness);
}

void TForm1::Timer1Timer() {
    const int alpha = Form2->sTrackBar1->value() & 0xFF;
    if (alpha != AlphaBlendValue())
        SetAlphaBlendValue(alpha);
}

void TForm7::PlaceBar() {
    const std::optional<QRect> place = BarGeometry(BarFlag, MaxLeft, MaxTop);
    if (place && Form1->geometry() != *place) {
        Form1->setGeometry(*place);
        // A hidden bar gets no move or resize event, yet the pointer that
        // hid it may now be over neither window: the tracking looks again.
        Timer2->Request();
    }
}
