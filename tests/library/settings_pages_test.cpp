/*
 * Checks the settings window's page switching, its guard against collapsing the tree, and its web
 * link label. Selecting the tree's second node brings up Panel2, the playlist page, while showing
 * the window returns to Panel1, the general page. The helpers read page state as exactly one
 * visible panel and deliver synthetic mouse events straight to a widget.
 */
#include "support/modal_answerer.h"
#include "support/test_env.h"
#include "support/test_windows.h"

#include "platform/handler.h"
#include "platform/shell.h"

#include <QCursor>
#include <QMouseEvent>
#include <QUrl>
#include <gtest/gtest.h>

namespace {
class SettingsPages : public testing::Test {
protected:
    QTreeWidgetItem* Node(int index) const { return Form2->sTreeView1->topLevelItem(index); }
    bool ShowsGeneralPage() const { return !Form2->Panel1->isHidden() && Form2->Panel2->isHidden(); }
    bool ShowsPlaylistPage() const { return Form2->Panel1->isHidden() && !Form2->Panel2->isHidden(); }

    ModalAnswerer answerer;
    TestWindows windows;
};

// The link colour is checked through the palette's WindowText role.
QColor FontColor(const QWidget* widget) { return widget->palette().color(QPalette::WindowText); }

void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button) {
    // A press reports the pressed button as held, while a release reports none held, as Qt does
    // for a real click.
    QMouseEvent event(type, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}
}  // namespace

TEST_F(SettingsPages, NodesSwitchPagesAndShowingOpensOnGeneral) {
    // The layout shows both panels, the playlist page in front.
    EXPECT_FALSE(Form2->Panel1->isHidden());
    EXPECT_FALSE(Form2->Panel2->isHidden());

    Form2->show();
    EXPECT_TRUE(ShowsGeneralPage());
    // Showing the window puts the focus on the tree.
    EXPECT_EQ(Form2->focusWidget(), Form2->sTreeView1);

    Form2->ListBox2->addItem("kept");
    Form2->sTreeView1->setCurrentItem(Node(1));
    EXPECT_TRUE(ShowsPlaylistPage());

    // Closing and showing again returns to the general page, but the playlist keeps its items.
    Form2->close();
    EXPECT_FALSE(Form2->isVisible());
    Form2->show();
    EXPECT_TRUE(ShowsGeneralPage());
    EXPECT_EQ(Form2->ListBox2->count(), 1);
}

TEST_F(SettingsPages, NoSelectionLeavesThePagesAsTheyAre) {
    Form2->sTreeView1->setCurrentItem(Node(1));
    // An empty selection switches nothing, so the playlist page stays.
    Form2->sTreeView1->clearSelection();
    EXPECT_TRUE(ShowsPlaylistPage());
}

TEST_F(SettingsPages, CollapseIsRefusedRightOfTheNodeText) {
    Form2->show();
    // This is where node 0's text begins in window coordinates. The cases at -5, 0, 1 and 40 show
    // that the cursor at that x or left of it allows collapsing and any x to the right refuses it.
    const int textLeft = Form2->NodeTextLeft(Node(0));
    struct Case {
        int dx;
        bool allowed;
    };
    for (const Case c : {Case{-5, true}, Case{0, true}, Case{1, false}, Case{40, false}}) {
        SCOPED_TRACE(c.dx);
        QCursor::setPos(Form2->mapToGlobal(QPoint(textLeft + c.dx, 300)));  // y is not looked at
        bool allow = true;
        Form2->sTreeView1Collapsing(Node(0), allow);
        EXPECT_EQ(allow, c.allowed);
    }
    bool allow = false;  // a refused flag is never turned back
    QCursor::setPos(Form2->mapToGlobal(QPoint(textLeft - 5, 5)));
    Form2->sTreeView1Collapsing(Node(0), allow);
    EXPECT_FALSE(allow);
}

TEST_F(SettingsPages, WebLinkColoursAndSite) {
    QStringList opened;
    SetShellOpenHandler([&](const QString& target, const QString& parameters) {
        opened << target + u'|' + parameters;
        return true;
    });
    RunGuarded([] { Form2->FormCreate(); });  // the playlist is missing here: the colour is set before
    EXPECT_EQ(FontColor(Form2->Label1), QColor(0, 0, 255));
    EXPECT_EQ(Form2->Label1->text(), QUrl(MORVALLIN_SITE_URL).host());

    // A right-button press turns the link red and opens the site through the shell handler with
    // empty parameters; the release then turns it purple.
    SendMouse(Form2->Label1, QEvent::MouseButtonPress, Qt::RightButton);
    EXPECT_EQ(FontColor(Form2->Label1), QColor(255, 0, 0));
    EXPECT_EQ(opened, QStringList{QStringLiteral(MORVALLIN_SITE_URL "|")});

    SendMouse(Form2->Label1, QEvent::MouseButtonRelease, Qt::RightButton);
    EXPECT_EQ(FontColor(Form2->Label1), QColor(128, 0, 128));
    SetShellOpenHandler({});
}
