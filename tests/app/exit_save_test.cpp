/*
 * Tests the save that runs when Form3 closes, which writes the settings to config.ini and the
 * playlist to playlist.txt in the install folder. Each fixture holds a TempInstall, a
 * ModalAnswerer that records the text of every message box, and TestWindows. ClosedCounter counts
 * Form3's Closed signal; the tests expect it only after a save that succeeds. A failed save must
 * show one error, keep the window and its tray icon, and let a later close repeat the save.
 */
#include "support/modal_answerer.h"
#include "support/test_env.h"
#include "support/test_windows.h"

#include "platform/colors.h"
#include "platform/handler.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

namespace {
QStringList ConfigLines(const TempInstall& install) {
    QStringList lines;
    // Trimming drops the '\r' of CRLF lines and skips blank lines, so the comparisons ignore line
    // endings.
    for (const QByteArray& line : install.Read(QStringLiteral("config.ini")).split('\n'))
        if (!line.trimmed().isEmpty())
            lines << QString::fromUtf8(line.trimmed());
    return lines;
}

// Counts the times Form3 closed after a successful save.
struct ClosedCounter {
    int count = 0;
    // Connected in the member initializer, so counting starts when the counter is built; the
    // destructor disconnects so later closes do not touch a destroyed counter.
    QMetaObject::Connection connection =
        QObject::connect(Form3, &TForm3::Closed, [this] { ++count; });
    ~ClosedCounter() { QObject::disconnect(connection); }
};

void SetPlaylist(const QStringList& items) {
    Form2->ListBox2->clear();
    Form2->ListBox2->addItems(items);
}

class ExitSave : public testing::Test {
protected:
    // Declared first, so the install folder is destroyed after the windows that write into it.
    TempInstall install;
    ModalAnswerer answerer;
    TestWindows windows;
};
}  // namespace

TEST_F(ExitSave, WritesSettingsInOrderAndThePlaylistBytes) {
    struct Case {
        QStringList items;
        TColor color;
        int transparent;
        bool update;
        QByteArray playlist;
        QStringList config;
    };
    // Colours are stored as signed decimals, and 0x00336699 gives 3368601. Update is stored as -1
    // when checked and 0 when not. Each item is written in UTF-8 followed by CRLF, so the empty
    // item becomes a bare CRLF and an empty list becomes an empty file.
    const Case cases[] = {
        {{}, clBtnFace, 100, true, "",
         {"[config]", "color=-16777201", "transparent=100", "update=-1"}},
        {{"a", "b"}, clWhite, 0, false, "a\r\nb\r\n",
         {"[config]", "color=16777215", "transparent=0", "update=0"}},
        {{QStringLiteral("Кот"), ""}, 0x00336699, 255, true, "\xD0\x9A\xD0\xBE\xD1\x82\r\n\r\n",
         {"[config]", "color=3368601", "transparent=255", "update=-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playlist.toStdString());
        TestWindows::UseInstallFolder(install.Path());
        if (!Form3->TrayIcon1)  // a previous case's save removed it
            Form3->TrayIcon1 = new QSystemTrayIcon(Form3);
        SetPlaylist(c.items);
        Form1->SetColor(c.color);
        Form2->sTrackBar1->setValue(c.transparent);
        Form2->updatecheckbox->setChecked(c.update);

        // Built inside each pass, so a count of 1 means this close alone.
        ClosedCounter closed;
        Form3->close();

        EXPECT_EQ(install.Read(QStringLiteral("playlist.txt")), c.playlist);
        EXPECT_EQ(ConfigLines(install), c.config);
        EXPECT_EQ(closed.count, 1);
        EXPECT_EQ(Form3->TrayIcon1, nullptr);
    }
    // None of the three saves may show a message box.
    EXPECT_TRUE(answerer.Texts().isEmpty());
}

TEST_F(ExitSave, MenuExitRunsTheSave) {
    TestWindows::UseInstallFolder(install.Path());
    SetPlaylist({"a"});
    Form3->N3->trigger();
    EXPECT_EQ(install.Read(QStringLiteral("playlist.txt")), QByteArray("a\r\n"));
}

TEST_F(ExitSave, ClosingTheShownMainWindowSavesAndEnds) {
    TestWindows::UseInstallFolder(install.Path());
    SetPlaylist({"a"});
    // When shown, the window must be hidden by the close after the save.
    Form3->show();
    ClosedCounter closed;
    Form3->close();
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_EQ(closed.count, 1);
    EXPECT_EQ(install.Read(QStringLiteral("playlist.txt")), QByteArray("a\r\n"));
}

TEST_F(ExitSave, AFailedStepShowsTheErrorKeepsTheProgramAndExitAgainRepeatsTheSave) {
    // "playlist.txt" is a folder: the settings are written, the playlist is not.
    install.MakeDir(QStringLiteral("playlist.txt"));
    TestWindows::UseInstallFolder(install.Path());
    SetPlaylist({"a"});
    Form2->updatecheckbox->setChecked(false);
    Form3->show();  // as after a formula error
    ClosedCounter closed;

    // The settings step succeeds and the playlist step fails: config.ini gets update=0, one error
    // is shown, and the icon and the window stay.
    Form3->close();

    EXPECT_EQ(answerer.Texts().size(), 1);
    EXPECT_EQ(closed.count, 0);
    EXPECT_TRUE(Form3->isVisible());
    EXPECT_NE(Form3->TrayIcon1, nullptr);
    EXPECT_TRUE(ConfigLines(install).contains(QStringLiteral("update=0")));

    // Once the folder is removed, the second close writes the playlist and shows no new box, so
    // the box count stays at 1.
    ASSERT_TRUE(QDir(install.FilePath(QStringLiteral("playlist.txt"))).removeRecursively());
    Form3->close();
    EXPECT_EQ(install.Read(QStringLiteral("playlist.txt")), QByteArray("a\r\n"));
    EXPECT_EQ(closed.count, 1);
    EXPECT_EQ(answerer.Texts().size(), 1);
}

TEST_F(ExitSave, UnusableInstallFolderStopsAtTheSettingsFile) {
    // The install folder names a regular file, so nothing below it can be written.
    install.Write(QStringLiteral("not-a-folder"), "x");
    TestWindows::UseInstallFolder(install.FilePath(QStringLiteral("not-a-folder")) + u'/');
    ClosedCounter closed;

    Form3->close();

    EXPECT_EQ(answerer.Texts().size(), 1);
    EXPECT_EQ(closed.count, 0);
    EXPECT_NE(Form3->TrayIcon1, nullptr);
    // The file given as the install folder is left as it was.
    EXPECT_EQ(install.Read(QStringLiteral("not-a-folder")), QByteArray("x"));
}

TEST_F(ExitSave, APlaylistTheCreationDidNotLoadIsKeptAndAMissingOneIsCreated) {
    install.Register();
    // A bad "update" value ends the creation before the playlist is loaded.
    install.Write(QStringLiteral("config.ini"), "[config]\r\nupdate=yes\r\n");
    install.Write(QStringLiteral("playlist.txt"), "kept\r\n");
    RunGuarded([] { Form2->FormCreate(); });
    ASSERT_EQ(answerer.Texts().size(), 1);
    // The creation stopped before loading the playlist, so the list is empty.
    ASSERT_EQ(Form2->ListBox2->count(), 0);

    Form3->close();
    // The close keeps the file's contents instead of writing the empty list.
    EXPECT_EQ(install.Read(QStringLiteral("playlist.txt")), QByteArray("kept\r\n"));
    EXPECT_TRUE(ConfigLines(install).contains(QStringLiteral("update=-1")));

    // A missing playlist: the creation reports it, the exit creates an empty one.
    QFile::remove(install.FilePath(QStringLiteral("playlist.txt")));
    // With an empty config.ini the creation goes on to load the playlist and reports the missing
    // file, which is the second box.
    install.Write(QStringLiteral("config.ini"), "");
    RunGuarded([] { Form2->FormCreate(); });
    ASSERT_EQ(answerer.Texts().size(), 2);
    // The previous close's save removed the icon.
    Form3->TrayIcon1 = new QSystemTrayIcon(Form3);
    Form3->close();
    EXPECT_TRUE(install.Exists(QStringLiteral("playlist.txt")));
    EXPECT_EQ(install.Read(QStringLiteral("playlist.txt")), QByteArray());
}

// Exit chosen in the tray menu while the settings window's creation error
// box is open: the bar window does not exist yet. Its colour keeps the stored
// value, and the playlist that the creation did not load is kept.
TEST(ExitSaveAtStartUp, ExitDuringTheSettingsWindowsErrorBoxSavesWhatExists) {
    TempInstall install;
    TestWindows windows;
    // Form1 is deleted so the save runs without the bar window.
    delete Form1;
    Form1 = nullptr;
    install.Register();
    install.Write(QStringLiteral("config.ini"), "[config]\r\ncolor=255\r\nupdate=yes\r\n");
    install.Write(QStringLiteral("playlist.txt"), "kept\r\n");
    Form2->sTrackBar1->setValue(77);

    // Inside the error box: exit from the menu, then OK.
    QStringList boxes;
    QTimer user;
    // Polls every 5 ms; once a message box is modal, it triggers N3 from inside the box and then
    // clicks OK.
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes << box->text();
            Form3->N3->trigger();
            box->button(QMessageBox::Ok)->click();
        }
    });
    user.start(5);
    ClosedCounter closed;
    // FormCreate blocks in the error box's own event loop, where the timer fires.
    RunGuarded([] { Form2->FormCreate(); });
    QElapsedTimer waited;
    waited.start();
    while (boxes.isEmpty() && waited.elapsed() < 10000)  // in case the box comes after the handler
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    user.stop();

    EXPECT_EQ(boxes.size(), 1);
    EXPECT_EQ(closed.count, 1);
    EXPECT_EQ(Form3->TrayIcon1, nullptr);
    const QStringList config = ConfigLines(install);
    // With Form1 gone, the stored 255 is written back unchanged, and transparent takes the 77 set
    // above.
    EXPECT_TRUE(config.contains(QStringLiteral("color=255"))) << config.join(' ').toStdString();
    EXPECT_TRUE(config.contains(QStringLiteral("transparent=77")));
    EXPECT_EQ(install.Read(QStringLiteral("playlist.txt")), QByteArray("kept\r\n"));
}
