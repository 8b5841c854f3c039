#include "platform/native_move.h"

#include <QGuiApplication>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

const char* const kQuietWindow = "morvallinQuietNativeWindow";

// The toolkit answers each notification of a move with two or three round
// trips to the server (the window's place, its frame). The window's place
// is the program's own here, so the native window stops sending structure
// notifications to the toolkit's connection: once per native window, which
// a change of the window's flags may replace.
void SilenceStructureNotify(xcb_connection_t* connection, QWindow* native) {
    const xcb_window_t id = xcb_window_t(native->winId());
    if (native->property(kQuietWindow).toULongLong() == id)
        return;
    native->setProperty(kQuietWindow, QVariant::fromValue<qulonglong>(id));
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr);
    if (!attributes)
        return;
    const uint32_t mask = attributes->your_event_mask & ~uint32_t(XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    std::free(attributes);
    xcb_change_window_attributes(connection, id, XCB_CW_EVENT_MASK, &mask);
}

}  // namespace

void MoveUnframedWindow(QWidget* window, QPoint place) {
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    // The native window's own id: the widget's may name one that a change of
    // the window's flags replaced.
    QWindow* native = window->windowHandle();
    if (!x11 || !x11->connection() || QGuiApplication::platformName() != QLatin1String("xcb") || !native ||
        !native->handle() || !window->isVisible() || !qFuzzyCompare(window->devicePixelRatioF(), 1.0)) {
        window->move(place);
        return;
    }
    xcb_connection_t* connection = x11->connection();
    SilenceStructureNotify(connection, native);
    const uint32_t values[] = {uint32_t(int32_t(place.x())), uint32_t(int32_t(place.y()))};
    xcb_configure_window(connection, xcb_window_t(native->winId()), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                         values);
    xcb_flush(connection);
}
