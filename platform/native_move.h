#pragma once

#include <QPoint>

class QWidget;

// Moves a shown top-level window that no window manager frames (an
// override-redirect window) with one request to the X server. The toolkit's
// own move asks the server for the window's frame and updates its size hints
// each time, several round trips per move; it learns the new place here from
// the server's notification instead. Where the window is not shown or the
// platform is not X11, the toolkit's own move is used.
void MoveUnframedWindow(QWidget* window, QPoint place);
