#pragma once

#include "ui_form3.h"

#include <QAbstractNativeEventFilter>
#include <QWidget>

#include <memory>

class QSystemTrayIcon;

// The hidden main window: the notification-area icon with its menu. The
// program lives as long as this window; closing it saves the settings and
// the playlist and ends the program.
class TForm3 : public QWidget, public Ui::TForm3 {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

    QSystemTrayIcon* TrayIcon1 = nullptr;  // shown from creation; cleared by the exit save

    void FormCreate();
    // The exit save. Raises on failure; the window then stays open.
    void FormClose();
    void N1Click();
    void N3Click();
    void Button1Click();
    void Button2Click();

    // Opens PopupMenu1 at a screen point; the program's menu counts as open
    // until it hides.
    void PopupAt(const QPoint& screenPos);

    // Whether the window has closed: after a successful exit save, or at a
    // session's end whatever the save did.
    bool HasClosed() const { return closed_; }
    // Ends the program after an exit save that ran outside a close (a
    // session's end): the window counts as closed and the loop ends.
    void CloseAfterSave();

signals:
    // The exit save succeeded and the window closed: the message loop ends.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateTrayIcon();
    bool TrayIconIsOwnWindow() const;
    QWidget* EmbeddedTrayWindow() const;
    // The right button's release over the tray icon's own window while a
    // modal box blocks it (the platform drops the event then).
    bool TrayReleaseWhileBlocked(void* nativeEvent);

    std::unique_ptr<QAbstractNativeEventFilter> trayPointer_;

    bool closed_ = false;
};

extern TForm3* Form3;
