#pragma once

#include <QString>
#include <exception>

// The application title: caption of every message box and of the error box.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

// A modal box with the text and an OK button, centred on the screen.
// Runs a nested event loop: timers keep firing while it is open.
void ShowMessage(const QString& text);

// The standard error box: the message, with a full stop added when its last
// character sorts after ".", an error icon and OK.
void ShowErrorBox(const QString& message);
QString ErrorBoxText(const QString& message);

// Shows the error box for an exception that escaped an event handler.
void ShowException(const std::exception& error);
void ShowUnknownException();

// The error box for an error of a repeating event source (a timer): the
// same box, shown without a nested event loop, so the call returns at once
// and the source goes on (its timer keeps firing while the box is open).
// It is not modal: the program's other windows stay usable under it, while
// it stays above them.
// While a box for a source is open, further errors of that source open no
// second box. While another box is open, the source's latest error waits
// and shows when the boxes on the screen have closed: one box at a time.
void ShowErrorBoxFor(const void* source, const QString& message);
void ShowExceptionFor(const void* source, const std::exception& error);
void ShowUnknownExceptionFor(const void* source);
bool ErrorBoxOpenFor(const void* source);
// Closes the source's box and drops its waiting error: a source that goes
// away takes its errors with it (another could come to use its address).
void CloseErrorBoxFor(const void* source);

// True while one of the program's boxes (modal, or a source's error box) or
// menus is open; top-most windows are not raised above them then.
bool ModalUiOpen();
void SetPopupMenuOpen(bool open);
