#include "app/form3.h"

#include "app/resources_init.h"
#include "platform/colors.h"
#include "platform/handler.h"
#include "platform/message_box.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QSystemTrayIcon>

TForm3* Form3 = nullptr;

namespace {
// Qt's own tray window on hosts that embed icons (XEmbed). Hosts that speak
// the StatusNotifier protocol handle the mouse themselves.
constexpr char kEmbeddedTrayClass[] = "QSystemTrayIconSys";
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

TForm3::~TForm3() { qApp->removeEventFilter(this); }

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
    TrayIcon1->show();
}

bool TForm3::TrayIconIsOwnWindow() const {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits(kEmbeddedTrayClass))
            return true;
    return false;
}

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
    closed_ = true;
    emit Closed();
}
