/*
 * Each call reads the primary screen's full geometry afresh; with no primary screen, both width
 * and height are 0.
 */
#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
QSize PrimaryScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(0, 0);
}
}  // namespace

int ScreenWidth() { return PrimaryScreenSize().width(); }
int ScreenHeight() { return PrimaryScreenSize().height(); }
