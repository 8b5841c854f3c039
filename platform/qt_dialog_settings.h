#pragma once

#include <mutex>

class QDialog;

// Qt's own file and colour dialogs store their history, view and custom
// colours in the user's Qt settings file ("QtProject.conf") when they are
// destroyed. The program keeps what it remembers in its own files only, so
// it destroys those dialogs through this function, which sends that write
// nowhere. GUI thread only.
void DeleteQtDialog(QDialog* dialog);

// Held while DeleteQtDialog points the user-scope settings elsewhere. Every
// other reader of a user-scope settings store (the registry, also on the
// update thread) holds it too, so it never looks in the wrong place.
std::mutex& UserSettingsLock();
