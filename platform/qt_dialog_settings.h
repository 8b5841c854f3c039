#pragma once

class QDialog;

// Qt's own file and colour dialogs store their history, view and custom
// colours in the user's Qt settings file ("QtProject.conf") when they are
// destroyed. The program keeps what it remembers in its own files only, so
// it destroys those dialogs through this function, which sends that write
// nowhere. GUI thread only, while no other thread opens a QSettings of the
// user scope.
void DeleteQtDialog(QDialog* dialog);
