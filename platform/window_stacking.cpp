/*
 * On xcb, with both native windows created, top is raised and window is then restacked directly
 * below it by one configure request naming top as sibling, flushed at once. Elsewhere both are
 * raised through Qt, window first so that top ends above it.
 */
#include "platform/window_stacking.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

void RaiseDirectlyUnder(QWidget* window, QWidget* top) {
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    const QWindow* native = window->windowHandle();
    const QWindow* nativeTop = top->windowHandle();
    if (!x11 || !x11->connection() || QGuiApplication::platformName() != QLatin1String("xcb") || !native ||
        !native->handle() || !nativeTop || !nativeTop->handle()) {
        window->raise();
        top->raise();
        return;
    }
    top->raise();
    const uint32_t values[] = {uint32_t(nativeTop->winId()), XCB_STACK_MODE_BELOW};
    xcb_configure_window(x11->connection(), xcb_window_t(native->winId()),
                         XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
    xcb_flush(x11->connection());
}
