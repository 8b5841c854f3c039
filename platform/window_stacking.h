#pragma once

class QWidget;

// Raises `top` above every other window and puts `window` directly under
// it. On X11 each is one request, and one that changes nothing exposes
// nothing: a window raised over `top` and `top` raised again would be
// repainted twice, and flicker, at every call.
void RaiseDirectlyUnder(QWidget* window, QWidget* top);
