#include "player/on_screen_part.h"

#include <algorithm>
#include <climits>

namespace {

constexpr qint64 kX11Limit = 32767;

struct Span {
    int start;   // where the native window begins
    int length;  // how long it is
    int offset;  // how far into the window it begins
};

// Along one axis: the window spans [start, start + length), the screen
// [screenStart, screenStart + screenLength). 64-bit sums: the window's far
// end may lie beyond the 32-bit range.
Span BoundSpan(qint64 start, qint64 length, qint64 screenStart, qint64 screenLength) {
    if (length <= 0) {
        // An X window has at least one pixel; given no size the toolkit
        // would make it as big as the screen. It shows nothing either way.
        return {int(std::clamp(start, -kX11Limit, kX11Limit)), 1, 0};
    }
    const qint64 nativeLength = screenLength > 0 ? std::min(length, screenLength) : length;
    const qint64 nativeStart = std::clamp(screenStart, start, start + length - nativeLength);
    return {int(std::clamp(nativeStart, -kX11Limit, kX11Limit)), int(nativeLength),
            int(std::min<qint64>(nativeStart - start, INT_MAX))};
}

}  // namespace

OnScreenPart BoundToScreen(int left, int top, int width, int height, const QRect& screen) {
    const Span x = BoundSpan(left, width, screen.x(), screen.width());
    const Span y = BoundSpan(top, height, screen.y(), screen.height());
    return {QRect(x.start, y.start, x.length, y.length), QPoint(x.offset, y.offset)};
}
