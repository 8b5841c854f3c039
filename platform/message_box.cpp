#include "platform/message_box.h"

#include "platform/errors.h"

#include <QApplication>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>

#include <utility>

namespace {
QString g_title = QStringLiteral("Morvallin");
int g_openBoxes = 0;
bool g_menuOpen = false;

// The open error box of each repeating source, and the latest error of each
// source that waits for the boxes on the screen to close.
QHash<const void*, QPointer<QMessageBox>> g_sourceBoxes;
QList<std::pair<const void*, QString>> g_pending;

bool SourceBoxOpen() {
    for (const QPointer<QMessageBox>& box : std::as_const(g_sourceBoxes))
        if (!box.isNull())
            return true;
    return false;
}

void ShowPendingBox();

// The text with its middle given way to an ellipsis, `keep` characters
// left: the start tells what failed, the end names the file.
QString Shortened(const QString& text, qsizetype keep) {
    return text.left(keep - keep / 3) + QStringLiteral(" … ") + text.right(keep / 3);
}

// A box taller than the screen would put its OK button out of reach, so a
// text too long for the screen is cut to the longest that fits. Room is
// left for the window frame and the desktop's panels.
void FitTextOnScreen(QMessageBox& box, const QRect& area) {
    const int maxHeight = area.height() * 4 / 5;
    // A message box sizes itself for its text only while it is shown: it is
    // laid out unseen here, and shown for real by the caller.
    box.setAttribute(Qt::WA_DontShowOnScreen);
    box.show();
    const auto showForReal = qScopeGuard([&] {
        box.hide();
        box.setAttribute(Qt::WA_DontShowOnScreen, false);
    });
    if (box.height() <= maxHeight)
        return;
    const QString full = box.text();
    qsizetype fits = 0;
    qsizetype tooLong = full.size();
    while (tooLong - fits > 1) {
        const qsizetype keep = (fits + tooLong) / 2;
        box.setText(Shortened(full, keep));
        (box.height() <= maxHeight ? fits : tooLong) = keep;
    }
    box.setText(Shortened(full, fits));
}

void PrepareBox(QMessageBox& box) {
    box.setWindowTitle(g_title);
    box.setStandardButtons(QMessageBox::Ok);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        box.adjustSize();
        return;
    }
    const QRect area = screen->availableGeometry();
    FitTextOnScreen(box, area);
    box.move(area.center() - box.rect().center());
}

void RunBox(QMessageBox& box) {
    PrepareBox(box);
    ++g_openBoxes;
    box.exec();
    --g_openBoxes;
    ShowPendingBox();
}

void SetErrorLook(QMessageBox& box, const QString& message) {
    box.setIcon(QMessageBox::Critical);
    box.setText(ErrorBoxText(message));
    box.setTextFormat(Qt::PlainText);
}

QString ExceptionMessage(const std::exception& error) {
    if (auto* platformError = dynamic_cast<const PlatformError*>(&error))
        return platformError->message();
    return QString::fromLocal8Bit(error.what());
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
    SetErrorLook(box, message);
    RunBox(box);
}

void ShowException(const std::exception& error) { ShowErrorBox(ExceptionMessage(error)); }

void ShowUnknownException() { ShowErrorBox(QStringLiteral("Unknown error")); }

bool ErrorBoxOpenFor(const void* source) {
    const auto found = g_sourceBoxes.constFind(source);
    return found != g_sourceBoxes.constEnd() && !found->isNull();
}

namespace {
void OpenSourceBox(const void* source, const QString& message) {
    // Without a loop of its own, so the source's handler returns at once, and
    // not modal: a source that fails again at once after every OK would
    // otherwise shut the user out of the settings window, where the cause
    // (a broken pack in the playlist) is taken away. It stays above the
    // program's windows instead. Closing the box deletes it.
    auto* box = new QMessageBox;
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    SetErrorLook(*box, message);
    PrepareBox(*box);
    g_sourceBoxes.insert(source, box);
    QObject::connect(box, &QObject::destroyed, [source] {
        if (g_sourceBoxes.value(source).isNull())
            g_sourceBoxes.remove(source);
        // The next waiting error once this box has gone.
        QMetaObject::invokeMethod(qApp, [] { ShowPendingBox(); }, Qt::QueuedConnection);
    });
    box->show();
}

void ShowPendingBox() {
    if (g_pending.isEmpty() || g_openBoxes > 0 || SourceBoxOpen())
        return;
    const auto [source, message] = g_pending.takeFirst();
    OpenSourceBox(source, message);
}
}  // namespace

void ShowErrorBoxFor(const void* source, const QString& message) {
    if (ErrorBoxOpenFor(source))
        return;
    // One box at a time: boxes that pile up over each other would hide the
    // one that blocks its caller. The latest error of each source waits.
    if (g_openBoxes > 0 || SourceBoxOpen()) {
        for (auto& [waiting, text] : g_pending)
            if (waiting == source) {
                text = message;
                return;
            }
        g_pending.append({source, message});
        return;
    }
    OpenSourceBox(source, message);
}

void CloseErrorBoxFor(const void* source) {
    g_pending.removeIf([source](const auto& waiting) { return waiting.first == source; });
    if (QMessageBox* box = g_sourceBoxes.take(source))
        box->close();
}

void ShowExceptionFor(const void* source, const std::exception& error) {
    ShowErrorBoxFor(source, ExceptionMessage(error));
}

void ShowUnknownExceptionFor(const void* source) { ShowErrorBoxFor(source, QStringLiteral("Unknown error")); }

bool ModalUiOpen() { return g_openBoxes > 0 || SourceBoxOpen() || g_menuOpen || QApplication::activeModalWidget(); }

void SetPopupMenuOpen(bool open) { g_menuOpen = open; }
