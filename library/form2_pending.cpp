// Handlers of the settings window that later work fills in. Each does
// nothing yet; its owner replaces this file's definition with the real one.
#include "library/form2.h"

void TForm2::UpdateTimerTimer() {}
void TForm2::IdThreadComponent1Run() {}
void TForm2::IdThreadComponent1AfterRun() {}
void TForm2::UpdateProgramm() {}
