// The yardstick of scripts/measure_play.sh: a bare Qt program that does what
// the player does at the least, a 64 × 64 window moved 5 px every 100 ms.
#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                          Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint);
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(40, 120, 200));
    window.setPalette(palette);
    window.setGeometry(0, 100, 64, 64);
    window.show();
    const int width = app.primaryScreen()->geometry().width();
    QTimer step;
    QObject::connect(&step, &QTimer::timeout, [&] { window.move((window.x() + 5) % width, window.y()); });
    step.start(100);
    return app.exec();
}
