#include "platform/native_move.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

void MoveUnframedWindow(QWidget* window, QPoint place) {
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    // The native window's own id: the widget's may name one that a change of
    // the window's flags replaced.
    const QWindow* native = window->windowHandle();
    if (!x11 || !x11->connection() || QGuiApplication::platformName() != QLatin1String("xcb") || !native ||
        !native->handle() || !window->isVisible() ||
        !qFuzzyCompare(window->devicePixelRatioF(), 1.0)) {
        window->move(place);
        return;
    }
    xcb_connection_t* connection = x11->connection();
    const uint32_t values[] = {uint32_t(int32_t(place.x())), uint32_t(int32_t(place.y()))};
    xcb_configure_window(connection, xcb_window_t(native->winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(connection);
}
