// Handlers of the settings window that later work fills in. Each does
// nothing yet; its owner replaces this file's definition with the real one.
#include "library/form2.h"

void TForm2::sButton1Click() {}
void TForm2::sButton2Click() {}
void TForm2::sButton3Click() {}
void TForm2::sButton4Click() {}
void TForm2::sButton5Click() {}
void TForm2::Timer1Timer() {}
void TForm2::Timer2Timer() {}

void TForm2::AddMultClick() {}
void TForm2::OpenDialog1CanClose(bool& CanClose) { (void)CanClose; }
void TForm2::DelMultClick() {}
void TForm2::AddPackToLibrary(const QString& FileName, const QString& Folder) {
    (void)FileName;
    (void)Folder;
}
