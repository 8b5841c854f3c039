#include "dialog_driver.h"
#include "list_items.h"
#include "support/error_message.h"
#include "support/modal_answerer.h"
#include "support/test_env.h"
#include "support/test_windows.h"

#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/timer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTreeWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {
void Fill(QListWidget* list, const QStringList& items, int selected) {
    list->clear();
    list->addItems(items);
    if (selected != -1)
        list->setCurrentRow(selected);
}

int Selected(const QListWidget* list) {
    const auto items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.first());
}

class PlaylistPage : public testing::Test {
protected:
    PlaylistPage() { TestWindows::UseInstallFolder(install.Path()); }

    QByteArray Playlist() const { return install.Read(QStringLiteral("playlist.txt")); }

    TempInstall install;
    TestWindows windows;
};
}  // namespace

TEST_F(PlaylistPage, ReordersMoveTheSelectedNameAndSaveNothingUntilTheNextMoveBetweenTheLists) {
    struct Case {
        void (TForm2::*click)();
        QStringList after;
        int selected;
    };
    const Case cases[] = {
        {&TForm2::sButton2Click, {"B", "A", "C"}, 0},  // up
        {&TForm2::sButton3Click, {"A", "C", "B"}, 2},  // down
    };
    for (const Case& c : cases) {
        install.Write(QStringLiteral("playlist.txt"), "A\r\nB\r\nC\r\n");
        Fill(Form2->ListBox1, {"X"}, 0);
        Fill(Form2->ListBox2, {"A", "B", "C"}, 1);

        (Form2->*c.click)();
        EXPECT_EQ(Items(Form2->ListBox2), c.after);
        EXPECT_EQ(Selected(Form2->ListBox2), c.selected);
        EXPECT_EQ(Playlist(), QByteArray("A\r\nB\r\nC\r\n"));

        // The next move between the lists writes the new order.
        Form2->sButton4Click();
        EXPECT_EQ(Playlist(), (c.after + QStringList{"X", ""}).join("\r\n").toUtf8());
    }
}

TEST_F(PlaylistPage, MovesAppendToTheOtherListAndSaveTheActiveList) {
    Fill(Form2->ListBox1, {"a1", "a2", "a3"}, 0);
    Fill(Form2->ListBox2, {"p1"}, -1);

    Form2->sButton4Click();  // the first available name goes after the last active one
    EXPECT_EQ(Items(Form2->ListBox1), QStringList({"a2", "a3"}));
    EXPECT_EQ(Items(Form2->ListBox2), QStringList({"p1", "a1"}));
    EXPECT_EQ(Playlist(), QByteArray("p1\r\na1\r\n"));

    Form2->ListBox2->setCurrentRow(0);
    Form2->sButton5Click();
    EXPECT_EQ(Items(Form2->ListBox1), QStringList({"a2", "a3", "p1"}));
    EXPECT_EQ(Items(Form2->ListBox2), QStringList({"a1"}));
    EXPECT_EQ(Playlist(), QByteArray("a1\r\n"));

    // Moving the only active name back leaves an empty file.
    Form2->ListBox2->setCurrentRow(0);
    Form2->sButton5Click();
    EXPECT_EQ(Items(Form2->ListBox2), QStringList());
    EXPECT_EQ(Playlist(), QByteArray());
}

TEST_F(PlaylistPage, AFailedSaveKeepsTheMoveAndTheNextMoveWritesAgain) {
    install.MakeDir(QStringLiteral("playlist.txt"));
    Fill(Form2->ListBox1, {"a", "b"}, 0);
    EXPECT_NE(ErrorMessageOf<FileCreateError>([] { Form2->sButton4Click(); }), QStringLiteral("<no error>"));
    EXPECT_EQ(Items(Form2->ListBox2), QStringList({"a"}));

    ASSERT_TRUE(QDir(install.FilePath(QStringLiteral("playlist.txt"))).removeRecursively());
    Form2->ListBox1->setCurrentRow(0);
    Form2->sButton4Click();
    EXPECT_EQ(Playlist(), QByteArray("a\r\nb\r\n"));
}

TEST_F(PlaylistPage, ButtonStatesFollowTheListsAndSelectionsAtOnce) {
    struct Case {
        QStringList available;
        int sel1;
        QStringList active;
        int sel2;
        // sButton5 (to available), sButton4 (to active), DelMult, sButton2 (up), sButton3 (down)
        bool toAvailable, toActive, remove, up, down;
    };
    const Case cases[] = {
        {{}, -1, {}, -1, false, false, false, false, false},
        {{"a"}, -1, {"p"}, -1, false, false, false, false, false},
        {{"a"}, 0, {"p"}, 0, true, true, true, false, false},          // one active name
        {{}, -1, {"p", "q", "r"}, 0, true, false, false, false, true},  // first
        {{}, -1, {"p", "q", "r"}, 1, true, false, false, true, true},   // middle
        {{}, -1, {"p", "q", "r"}, 2, true, false, false, true, false},  // last
        {{"a", "b"}, 1, {"p", "q"}, -1, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.active.join(",").toStdString() + " sel " + std::to_string(c.sel2));
        Fill(Form2->ListBox1, c.available, c.sel1);
        Fill(Form2->ListBox2, c.active, c.sel2);
        EXPECT_EQ(Form2->sButton5->isEnabled(), c.toAvailable);
        EXPECT_EQ(Form2->sButton4->isEnabled(), c.toActive);
        EXPECT_EQ(Form2->DelMult->isEnabled(), c.remove);
        EXPECT_EQ(Form2->sButton2->isEnabled(), c.up);
        EXPECT_EQ(Form2->sButton3->isEnabled(), c.down);
        EXPECT_TRUE(Form2->AddMult->isEnabled());
        EXPECT_TRUE(Form2->sButton1->isEnabled());
    }

    // A move leaves the buttons right for what the lists hold afterwards.
    Fill(Form2->ListBox1, {"a"}, 0);
    Fill(Form2->ListBox2, {}, -1);
    Form2->sButton4Click();
    EXPECT_FALSE(Form2->sButton4->isEnabled());
    EXPECT_FALSE(Form2->DelMult->isEnabled());
    EXPECT_EQ(Form2->sButton5->isEnabled(), Selected(Form2->ListBox2) != -1);

    // Neither timer fires on its own: nothing wakes the program while the
    // lists stay as they are.
    EXPECT_FALSE(Form2->Timer1->Enabled());
    EXPECT_FALSE(Form2->Timer2->Enabled());
}

TEST_F(PlaylistPage, AClickWithoutAValidSelectionRaisesTheIndexErrorAndChangesNothing) {
    struct Case {
        void (TForm2::*click)();
        int sel2;
        const char* message;
    };
    const Case cases[] = {
        {&TForm2::sButton4Click, -1, "List index out of bounds (-1)"},  // nothing available selected
        {&TForm2::sButton5Click, -1, "List index out of bounds (-1)"},
        {&TForm2::sButton2Click, 0, "List index out of bounds (-1)"},  // no neighbour above
        {&TForm2::sButton3Click, 1, "List index out of bounds (2)"},   // no neighbour below
        {&TForm2::sButton2Click, -1, "List index out of bounds (-1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        install.Write(QStringLiteral("playlist.txt"), "kept\r\n");
        Fill(Form2->ListBox1, {"a"}, -1);
        Fill(Form2->ListBox2, {"p", "q"}, c.sel2);
        EXPECT_EQ(ErrorMessageOf<ListIndexError>([&] { (Form2->*c.click)(); }), QString(c.message));
        EXPECT_EQ(Items(Form2->ListBox1), QStringList({"a"}));
        EXPECT_EQ(Items(Form2->ListBox2), QStringList({"p", "q"}));
        EXPECT_EQ(Playlist(), QByteArray("kept\r\n"));
    }
}

TEST_F(PlaylistPage, AMoveBetweenTheListsLeavesTheSourceListWithoutASelection) {
    // A double click on a transfer button: the second click finds no
    // selection and moves nothing, instead of moving the next name too.
    struct Case {
        void (TForm2::*click)();
        QListWidget* TForm2::*source;
        QStringList available, active, availableAfter, activeAfter;
    };
    const Case cases[] = {
        {&TForm2::sButton4Click, &TForm2::ListBox1, {"a", "b"}, {}, {"b"}, {"a"}},
        {&TForm2::sButton5Click, &TForm2::ListBox2, {}, {"a", "b"}, {"a"}, {"b"}},
    };
    for (const Case& c : cases) {
        Fill(Form2->ListBox1, c.available, -1);
        Fill(Form2->ListBox2, c.active, -1);
        (Form2->*c.source)->setCurrentRow(0);

        (Form2->*c.click)();
        EXPECT_EQ(Selected(Form2->*c.source), -1);
        EXPECT_EQ((Form2->*c.source)->currentRow(), -1);
        EXPECT_EQ(ErrorMessageOf<ListIndexError>([&] { (Form2->*c.click)(); }),
                  QStringLiteral("List index out of bounds (-1)"));
        EXPECT_EQ(Items(Form2->ListBox1), c.availableAfter);
        EXPECT_EQ(Items(Form2->ListBox2), c.activeAfter);
    }
}

TEST_F(PlaylistPage, ANameEnteringTheEmptyActiveListSwitchesTheStoppedStepOnAtOnce) {
    // Before the animation window exists nothing happens.
    Fill(Form2->ListBox1, {"a", "b"}, 0);
    Form2->sButton4Click();

    Form7 = new TForm7();
    Form2->ListBox2->setCurrentRow(0);
    Form2->sButton5Click();
    Form7->Timer1->SetEnabled(false);  // the pack ended with the active list empty
    QCoreApplication::processEvents();
    EXPECT_FALSE(Form7->Timer1->Enabled());

    Form2->ListBox1->setCurrentRow(0);
    Form2->sButton4Click();
    EXPECT_TRUE(Form7->Timer1->Enabled());
}

TEST_F(PlaylistPage, ColourDialogOpensOnItsOwnColourAndOnlyAConfirmationColoursTheBar) {
    Form1->SetColor(0x00336699);  // as read from "config.ini"
    DialogDriver driver;
    driver.Plan({false, QColor(Qt::blue), {}});  // cancelled at the first opening
    driver.Plan({true, QColor(Qt::red), {}});
    driver.Plan({false, {}, {}});

    Form2->sButton1Click();
    EXPECT_EQ(Form1->Color(), 0x00336699);
    Form2->sButton1Click();
    EXPECT_EQ(Form1->Color(), 0x000000FF);
    Form2->sButton1Click();
    EXPECT_EQ(Form1->Color(), 0x000000FF);

    EXPECT_EQ(driver.openedOn, QList<QRgb>({qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(255, 0, 0)}));
    EXPECT_EQ(driver.unplanned, 0);

    // A new run (a new window) opens on white again.
    delete Form2;
    Form2 = new TForm2();
    driver.Plan({false, {}, {}});
    Form2->sButton1Click();
    EXPECT_EQ(driver.openedOn.last(), qRgb(255, 255, 255));
}

TEST_F(PlaylistPage, TheDialogsLeaveNoFileBehind) {
    const QDir settingsFolder = QFileInfo(SettingsStorePath()).dir();
    const QStringList before = settingsFolder.entryList(QDir::Files | QDir::Hidden);
    {
        DialogDriver driver;
        driver.Plan({true, QColor(Qt::green), {}});
        // A custom colour added, as the dialog's "Add to Custom Colors" does:
        // Qt would store its custom colours when the dialog goes.
        QColorDialog::setCustomColor(0, QColor(Qt::green));
        Form2->sButton1Click();
        driver.Plan({false, {}, install.FilePath(QStringLiteral("none.wdlp"))});
        Form2->AddMultClick();  // Qt's file dialog would store its history
        EXPECT_EQ(driver.unplanned, 0);
    }
    delete Form2;
    Form2 = nullptr;
    EXPECT_EQ(settingsFolder.entryList(QDir::Files | QDir::Hidden), before);
}

namespace {
// A left click as the window system delivers it: to the window, at the
// widget's point, so whatever would block the window blocks the click.
void ClickAt(QWidget* widget, QPoint point) {
    QWindow* window = widget->window()->windowHandle();
    const QPointF at = widget->mapTo(widget->window(), point);
    const QPointF global = widget->mapToGlobal(point);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QCoreApplication::sendEvent(window, &release);
    QCoreApplication::processEvents();
}
}  // namespace

// A step that fails at every tick (the next image of a pack is missing)
// brings its error box back at once after every OK: under the open box the
// settings window must stay usable, so that the pack can be taken out of
// the playlist.
TEST_F(PlaylistPage, TheSettingsWindowStaysUsableUnderATimersErrorBox) {
    install.Write(QStringLiteral("playlist.txt"), "broken\r\nfine\r\n");
    Fill(Form2->ListBox2, {"broken", "fine"}, -1);
    Form2->show();
    ASSERT_TRUE(Form2->windowHandle());

    TTimer step(nullptr, 100, true);
    step.OnTimer = [] { throw FileOpenError(QStringLiteral("Cannot open file \"files/2.gif\"")); };
    QDeadlineTimer deadline(15000);
    while (!ErrorBoxOpenFor(&step) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(ErrorBoxOpenFor(&step));
    ASSERT_EQ(VisibleMessageBoxes().size(), 1);
    const QPointer<QMessageBox> box = VisibleMessageBoxes().first();

    // The playlist page, its first name, and the button that takes it out.
    QTreeWidgetItem* playlistNode = Form2->sTreeView1->topLevelItem(1);
    ClickAt(Form2->sTreeView1->viewport(), Form2->sTreeView1->visualItemRect(playlistNode).center());
    ASSERT_TRUE(Form2->Panel2->isVisible());
    ClickAt(Form2->ListBox2->viewport(), Form2->ListBox2->visualItemRect(Form2->ListBox2->item(0)).center());
    ASSERT_TRUE(Form2->sButton5->isEnabled());
    ClickAt(Form2->sButton5, Form2->sButton5->rect().center());

    EXPECT_EQ(Items(Form2->ListBox2), QStringList({"fine"}));
    EXPECT_EQ(Playlist(), QByteArray("fine\r\n"));
    // The box stayed open, above the program's windows, with its look.
    EXPECT_TRUE(ErrorBoxOpenFor(&step));
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Morvallin"));
    EXPECT_EQ(box->text(), QStringLiteral("Cannot open file \"files/2.gif\""));  // '"' sorts before '.'
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
}
