#include "platform/message_box.h"

#include "platform/errors.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

namespace {
QString g_title = QStringLiteral("Morvallin");
int g_openBoxes = 0;
bool g_menuOpen = false;

void RunBox(QMessageBox& box) {
    box.setWindowTitle(g_title);
    box.setStandardButtons(QMessageBox::Ok);
    box.adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        box.move(area.center() - box.rect().center());
    }
    ++g_openBoxes;
    box.exec();
    --g_openBoxes;
}
}  // namespace

QString ApplicationTitle() { return g_title; }

void SetApplicationTitle(const QString& title) {
    g_title = title;
    // Not the display name: the platform would append it to every window
    // caption ("Настройки — Morvallin").
    QApplication::setApplicationName(title);
}

void ShowMessage(const QString& text) {
    QMessageBox box;
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    RunBox(box);
}

QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > QChar(u'.'))
        return message + u'.';
    return message;
}

void ShowErrorBox(const QString& message) {
    QMessageBox box;
    box.setIcon(QMessageBox::Critical);
    box.setText(ErrorBoxText(message));
    box.setTextFormat(Qt::PlainText);
    RunBox(box);
}

void ShowException(const std::exception& error) {
    if (auto* platformError = dynamic_cast<const PlatformError*>(&error))
        ShowErrorBox(platformError->message());
    else
        ShowErrorBox(QString::fromLocal8Bit(error.what()));
}

void ShowUnknownException() { ShowErrorBox(QStringLiteral("Unknown error")); }

bool ModalUiOpen() { return g_openBoxes > 0 || g_menuOpen || QApplication::activeModalWidget(); }

void SetPopupMenuOpen(bool open) { g_menuOpen = open; }
