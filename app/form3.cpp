#include "app/form3.h"

#include "app/resources_init.h"
#include "platform/colors.h"
#include "platform/handler.h"
#include "platform/message_box.h"

#include <QApplication>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QSystemTrayIcon>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>
#include <functional>

TForm3* Form3 = nullptr;

namespace {
// Qt's own tray window on hosts that embed icons (XEmbed). Hosts that speak
// the StatusNotifier protocol handle the mouse themselves.
constexpr char kEmbeddedTrayClass[] = "QSystemTrayIconSys";

// The major opcode of the X input extension on the program's display, 0
// when there is none (or no X display).
uint8_t InputExtensionOpcode() {
    static const uint8_t opcode = [] {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
        if (!connection)
            return uint8_t{0};
        static const char kName[] = "XInputExtension";
        xcb_query_extension_reply_t* reply =
            xcb_query_extension_reply(connection, xcb_query_extension(connection, sizeof kName - 1, kName), nullptr);
        const uint8_t found = reply && reply->present ? reply->major_opcode : 0;
        free(reply);
        return found;
    }();
    return opcode;
}

// Whatever box is open, the tray icon's menu must open, so that the user can
// always reach "Выход". A modal box blocks the tray icon's window, and the
// platform then drops its mouse events before any event filter sees them;
// this filter sees them as they arrive from the X server.
class TrayPointerFilter : public QAbstractNativeEventFilter {
public:
    explicit TrayPointerFilter(std::function<bool(void*)> handle) : handle_(std::move(handle)) {}
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType == "xcb_generic_event_t")
            handle_(message);
        return false;
    }

private:
    std::function<bool(void*)> handle_;
};
}  // namespace

TForm3::TForm3(QWidget* parent) : QWidget(parent) {
    InitResources();
    setupUi(this);
    move(0, 0);
    // Shown only after a formula error, with a normal frame, but never with
    // a taskbar button of its own.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinMaxButtonsHint);
    QPalette face = palette();
    face.setColor(QPalette::Window, ToQColor(clBtnFace));
    setPalette(face);
    setAutoFillBackground(true);

    connect(N1, &QAction::triggered, this, Guarded([this](bool) { N1Click(); }));
    connect(N3, &QAction::triggered, this, Guarded([this](bool) { N3Click(); }));
    connect(Button1, &QPushButton::clicked, this, Guarded([this](bool) { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, Guarded([this](bool) { Button2Click(); }));
    connect(PopupMenu1, &QMenu::aboutToHide, this, [] { SetPopupMenuOpen(false); });

    CreateTrayIcon();
}

TForm3::~TForm3() {
    qApp->removeEventFilter(this);
    if (trayPointer_)
        qApp->removeNativeEventFilter(trayPointer_.get());
}

void TForm3::CreateTrayIcon() {
    TrayIcon1 = new QSystemTrayIcon(QIcon(QStringLiteral(":/images/morvallin.png")), this);
    TrayIcon1->setToolTip(ApplicationTitle());
    // The menu opens on the right button's release only. Embedded tray
    // windows report the press; their release is caught here instead.
    connect(TrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Context && !TrayIconIsOwnWindow())
            PopupAt(QCursor::pos());
    });
    qApp->installEventFilter(this);
    trayPointer_ = std::make_unique<TrayPointerFilter>([this](void* event) { return TrayReleaseWhileBlocked(event); });
    qApp->installNativeEventFilter(trayPointer_.get());
    TrayIcon1->show();
}

QWidget* TForm3::EmbeddedTrayWindow() const {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits(kEmbeddedTrayClass))
            return widget;
    return nullptr;
}

bool TForm3::TrayReleaseWhileBlocked(void* nativeEvent) {
    if (!TrayIcon1 || !QApplication::activeModalWidget())
        return false;  // unblocked, the platform delivers the release itself
    const QWidget* tray = EmbeddedTrayWindow();
    if (!tray)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(nativeEvent);
    xcb_window_t window = XCB_NONE;
    uint32_t button = 0;
    const uint8_t type = event->response_type & 0x7F;
    if (type == XCB_BUTTON_RELEASE) {
        const auto* release = static_cast<const xcb_button_release_event_t*>(nativeEvent);
        window = release->event;
        button = release->detail;
    } else if (type == XCB_GE_GENERIC) {
        // Qt takes the pointer from the input extension (XI2).
        const auto* generic = static_cast<const xcb_ge_generic_event_t*>(nativeEvent);
        if (generic->extension != InputExtensionOpcode() || generic->event_type != XCB_INPUT_BUTTON_RELEASE)
            return false;
        const auto* release = static_cast<const xcb_input_button_release_event_t*>(nativeEvent);
        window = release->event;
        button = release->detail;
    }
    constexpr uint32_t kRightButton = 3;
    if (button != kRightButton || window != static_cast<xcb_window_t>(tray->winId()))
        return false;
    PopupAt(QCursor::pos());
    return true;
}

bool TForm3::TrayIconIsOwnWindow() const { return EmbeddedTrayWindow() != nullptr; }

bool TForm3::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The menu's items are chosen with the left button; another button's
        // release over an item does nothing and the menu stays open.
        if (watched == PopupMenu1 && mouse->button() != Qt::LeftButton)
            return true;
        if (TrayIcon1 && watched->inherits(kEmbeddedTrayClass) && mouse->button() == Qt::RightButton)
            PopupAt(mouse->globalPosition().toPoint());
    }
    return QWidget::eventFilter(watched, event);
}

void TForm3::PopupAt(const QPoint& screenPos) {
    SetPopupMenuOpen(true);
    PopupMenu1->popup(screenPos);
}

void TForm3::closeEvent(QCloseEvent* event) {
    bool saved = false;
    RunGuarded([&] {
        FormClose();
        saved = true;
    });
    if (!saved) {
        event->ignore();  // the program keeps running with its icon
        return;
    }
    event->accept();
    CloseAfterSave();
}

void TForm3::CloseAfterSave() {
    closed_ = true;
    emit Closed();
}
