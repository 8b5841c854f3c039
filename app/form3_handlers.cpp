/*
 * Handlers for the tray menu's items and the window's buttons: they bring the settings window
 * forward, close the program, start an update check or show Form2's text.
 */
#include "app/form3.h"

#include "library/form2.h"
#include "platform/message_box.h"
#include "platform/thread_component.h"

void TForm3::FormCreate() {}

void TForm3::N1Click() {
    Form2->show();
    Form2->raise();
    Form2->activateWindow();
}

// Closing runs closeEvent's exit save first; if that save fails, the window stays open and the
// program keeps running.
void TForm3::N3Click() { Form3->close(); }

// Starts an update check now, whatever the automatic-update setting.
void TForm3::Button1Click() { Form2->IdThreadComponent1->Start(); }

void TForm3::Button2Click() { ShowMessage(Form2->ProcessNamePathFileExeB()); }
