// Handlers of the animation window that later work fills in. Each does
// nothing yet; its owner replaces this file's definition with the real one.
#include "player/form7.h"

void TForm7::FormCreate() {}
void TForm7::LoadPack(int Index) { (void)Index; }
void TForm7::Timer1Timer() {}
void TForm7::PlaceBar() {}
void TForm7::FormPaint() {}
void TForm7::Timer2Timer() {}
void TForm7::Timer3Timer() {}
void TForm7::Timer4Timer() {}
void TForm7::sAlphaHints1ShowHint(QString& HintStr, bool& CanShow, QPoint& HintPos) {
    (void)HintStr;
    (void)CanShow;
    (void)HintPos;
}
