// Handlers of the desktop bar that later work fills in. Each does nothing
// yet; its owner replaces this file's definition with the real one.
#include "player/form1.h"

void TForm1::FormCreate() {}
void TForm1::Timer1Timer() {}
