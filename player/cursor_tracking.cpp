// The cursor tracking and the hover hint: a balloon at the cursor while it is
// over the animation window, renewed every 3000 ms while it stays; the bar
// hidden while the cursor is over it and shown again over neither window.
#include "platform/balloon_hint.h"
#include "platform/pointer_watch.h"
#include "platform/timer.h"
#include "player/form1.h"
#include "player/form7.h"
#include "player/gated_timer.h"
#include "player/hover_hint.h"

QPoint CursorPos;
QString HintText;

namespace {

// Strictly inside on all four sides: the first column and row of the
// rectangle count as outside, the last ones as inside. 64-bit sums, so a
// window far out at the 32-bit limit cannot wrap round.
bool StrictlyInside(QPoint point, qint64 left, qint64 top, qint64 width, qint64 height) {
    return left < point.x() && point.x() < left + width && top < point.y() && point.y() < top + height;
}

}  // namespace

void TForm7::Timer2Timer() {
    CursorPos = Timer2->CursorPos();
    if (StrictlyInside(CursorPos, x(), y(), width(), height())) {
        Timer3->SetEnabled(true);
        return;
    }
    if (StrictlyInside(CursorPos, Form1->x(), Form1->y(), Form1->width(), Form1->height())) {
        Form1->setVisible(false);
        return;
    }
    if (!Form1->isVisible())
        Form1->show();  // without activation: the bar's attribute says so
}

void TForm7::Timer3Timer() {
    if (sAlphaHints1->HintShowing())
        return;
    sAlphaHints1->ShowHint(CursorPos, HintText, 0);
    Timer4->SetEnabled(true);
}

void TForm7::Timer4Timer() {
    sAlphaHints1->HideHint();
    Timer3->SetEnabled(false);
    Timer4->SetEnabled(false);
    // A cursor resting on the window brings no event, but with the show
    // timer off the tracking must look again to renew the balloon.
    Timer2->Request();
}

void TForm7::sAlphaHints1ShowHint(QString& HintStr, bool& CanShow, QPoint& HintPos) {
    // The balloon shows the text at the point the show tick gave.
    (void)HintStr;
    (void)CanShow;
    (void)HintPos;
}
