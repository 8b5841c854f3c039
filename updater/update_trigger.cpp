// The settings window's side of the update check: the one-shot timer, and
// the worker thread's run and after-run events.
#include "library/form2.h"

#include "platform/thread_component.h"
#include "platform/timer.h"

void TForm2::UpdateTimerTimer() {
    // The box is read here, on the GUI thread: the worker never touches a widget.
    if (updatecheckbox->isChecked())
        IdThreadComponent1->Start();
    UpdateTimer->SetEnabled(false);  // once per run
}

void TForm2::IdThreadComponent1Run() { UpdateProgramm(); }

void TForm2::IdThreadComponent1AfterRun() { IdThreadComponent1->Stop(); }

void TForm2::UpdateProgramm() {
    // The check stops as soon as its thread component is stopped: the
    // window's destruction at exit does that and then waits for the thread.
    updater::UpdateServer server = updateServer;
    const TIdThreadComponent* thread = IdThreadComponent1;
    server.connection.stopRequested = [thread] { return thread->Terminated(); };
    try {
        updater::RunUpdateCheck(*idhttp1, server, ProcessNamePathFileExeA());
    } catch (...) {
        // Nothing of the check reaches the user.
    }
}
