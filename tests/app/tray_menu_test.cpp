#include "support/test_windows.h"

#include "platform/message_box.h"

#include <QCursor>
#include <QMouseEvent>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

namespace {
void SendMouse(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButton button) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : button;
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Opens the tray menu and clicks the settings item with a button; the
// pointer first moves onto the item, as a person's does.
void ClickSettingsItem(Qt::MouseButton button) {
    QMenu* menu = Form3->PopupMenu1;
    Form3->PopupAt(QPoint(0, 0));
    const QPoint item = menu->actionGeometry(Form3->N1).center();
    for (int i = 0; i < 8; ++i)
        SendMouse(menu, QEvent::MouseMove, item, Qt::NoButton);
    SendMouse(menu, QEvent::MouseButtonPress, item, button);
    SendMouse(menu, QEvent::MouseButtonRelease, item, button);
}
}  // namespace

// Only the context request (the right button) opens the menu, at the cursor;
// the program's menu counts as open until it hides.
TEST(TrayMenu, ContextRequestOpensTheMenuAtTheCursor) {
    TestWindows windows;
    for (auto reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick, QSystemTrayIcon::MiddleClick}) {
        emit Form3->TrayIcon1->activated(reason);
        EXPECT_FALSE(Form3->PopupMenu1->isVisible()) << reason;
    }
    QCursor::setPos(40, 30);
    emit Form3->TrayIcon1->activated(QSystemTrayIcon::Context);
    EXPECT_TRUE(Form3->PopupMenu1->isVisible());
    EXPECT_TRUE(Form3->PopupMenu1->geometry().contains(QCursor::pos()));
    EXPECT_TRUE(ModalUiOpen());
    Form3->PopupMenu1->hide();
    EXPECT_FALSE(ModalUiOpen());
}

TEST(TrayMenu, ItemsAreChosenWithTheLeftButtonOnly) {
    TestWindows windows;
    ClickSettingsItem(Qt::RightButton);
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_TRUE(Form3->PopupMenu1->isVisible());

    ClickSettingsItem(Qt::LeftButton);
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_FALSE(Form3->PopupMenu1->isVisible());
}
