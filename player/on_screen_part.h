#pragma once

#include <QPoint>
#include <QRect>

// The native window that stands for a window of any size and place: a
// window's backing store is as big as the native window, so along an axis
// where the window is longer than the screen the native window is only as
// long as the screen and lies where the window covers the most of it. A
// window no longer than the screen keeps its own place and size. X11 holds
// places in 16 bits: the native window's place is held within that range,
// where a window outside every screen shows nothing either.
struct OnScreenPart {
    QRect native;   // the native window's place and size, in screen pixels
    QPoint offset;  // the native window's top-left corner in the window's own coordinates
};

// screen: the whole desktop, in screen pixels. A size of 0 or less gives a
// native window of one pixel, which shows nothing.
OnScreenPart BoundToScreen(int left, int top, int width, int height, const QRect& screen);
