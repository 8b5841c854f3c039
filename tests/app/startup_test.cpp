#include "support/modal_answerer.h"
#include "support/test_env.h"
#include "support/test_windows.h"

#include "app/startup.h"
#include "platform/message_box.h"
#include "platform/thread_component.h"
#include "player/form7.h"

#include <QCoreApplication>
#include <QSystemTrayIcon>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>

namespace {
const char* const kLeftovers[] = {".list.ini.tmp1a2b3c", "mult/.kill03.wdlp.tmp7uxr1z", "TEMP/sub/.1.gif.tmpq",
                                  "files/.config.ini.tmp9"};

class Startup : public testing::Test {
protected:
    void SetUp() override {
        ClearRegistry();
        install.Register();
        install.Write("playlist.txt", "");
        install.Write("list.ini", "[conf]\r\ncol=0\r\n");
        install.Write("config.ini", "[config]\r\nupdate=0\r\n");
        for (const char* leftover : kLeftovers)  // of a copy that died in the middle of a write
            install.Write(leftover, "partial");
        SetRegistryValue("language", "startup_test");
        TestWindows::ResetSharedState();
        CreateWindows();
    }
    void TearDown() override {
        DestroyWindows();
        TestWindows::ResetSharedState();
    }

    TempInstall install;
    TestLanguageFile language{"startup_test", "[language]\r\nMenuExit=Quit\r\n"};
    ModalAnswerer answerer;
};
}  // namespace

TEST_F(Startup, CreatesTheFourWindowsHiddenWithTheTrayIcon) {
    EXPECT_TRUE(answerer.Texts().isEmpty());
    ASSERT_TRUE(Form3 && Form2 && Form1 && Form7);
    // Form2's creation ran after Form3 existed: it set Form3's menu caption.
    EXPECT_EQ(InstallDir, install.Path());
    EXPECT_EQ(Form3->N3->text(), QStringLiteral("Quit"));
    EXPECT_FALSE(Form2->updatecheckbox->isChecked());
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_FALSE(Form2->isVisible());
    ASSERT_NE(Form3->TrayIcon1, nullptr);
    EXPECT_EQ(Form3->TrayIcon1->toolTip(), ApplicationTitle());
    EXPECT_EQ(Form3->PopupMenu1->actions(), (QList<QAction*>{Form3->N1, Form3->N2, Form3->N3}));
    EXPECT_TRUE(Form3->N2->isSeparator());
    // Only the settings window may appear on the taskbar.
    for (QWidget* window : {static_cast<QWidget*>(Form3), static_cast<QWidget*>(Form1), static_cast<QWidget*>(Form7)})
        EXPECT_EQ(window->windowType(), Qt::Tool) << window->objectName().toStdString();
    EXPECT_NE(Form2->windowType(), Qt::Tool);
}

TEST_F(Startup, RemovesWhatAWriterThatDiedLeftInTheLibraryFolder) {
    for (const char* leftover : kLeftovers)
        EXPECT_FALSE(install.Exists(leftover)) << leftover;
    EXPECT_TRUE(install.Exists("list.ini"));
    EXPECT_TRUE(install.Exists("TEMP/sub"));
}

// The pictures come from the resources compiled into the core library.
TEST_F(Startup, LayoutPicturesAreLoaded) {
    // The placeholder belongs to the layout; the first pack load replaces it.
    QWidget layoutHost;
    Ui::TForm7 layout;
    layout.setupUi(&layoutHost);
    EXPECT_EQ(layout.sImage1->Pixmap().size(), QSize(105, 105));
    EXPECT_FALSE(Form3->TrayIcon1->icon().isNull());
    for (QPushButton* button : {Form2->sButton2, Form2->sButton3, Form2->sButton4, Form2->sButton5,
                                Form2->AddMult, Form2->DelMult})
        EXPECT_FALSE(button->icon().isNull()) << button->objectName().toStdString();
}

TEST_F(Startup, SettingsItemShowsTheSettingsWindow) {
    Form3->N1->trigger();
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_FALSE(Form2->isModal());
}

TEST_F(Startup, Button1StartsTheUpdateThreadWithUpdatesOff) {
    std::atomic<int> runs{0};
    Form2->IdThreadComponent1->OnRun = [&] { ++runs; };
    ASSERT_FALSE(Form2->updatecheckbox->isChecked());
    Form3->Button1->click();
    Form2->IdThreadComponent1->WaitFor();
    EXPECT_EQ(runs, 1);
}

TEST_F(Startup, Button2ShowsTheProgramFolderWithSlashes) {
    Form3->Button2->click();
    EXPECT_EQ(answerer.Texts(), QStringList{QCoreApplication::applicationDirPath() + u'/'});
}

// The loop runs until the main window closes, and does not start at all when
// it closed during start-up (exit chosen while a creation's error box was
// open): a loop without the icon could never be left.
TEST_F(Startup, MessageLoopEndsWithTheMainWindow) {
    QTimer chooseExit;
    chooseExit.setSingleShot(true);
    QObject::connect(&chooseExit, &QTimer::timeout, [] { Form3->N3->trigger(); });
    chooseExit.start(0);
    EXPECT_EQ(RunMessageLoop(), 0);
    EXPECT_EQ(Form3->TrayIcon1, nullptr);

    QTimer loopRan;
    loopRan.setSingleShot(true);
    QObject::connect(&loopRan, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    loopRan.start(0);
    EXPECT_EQ(RunMessageLoop(), 0);
}

TEST(StartupPlatform, PrefersX11UnlessTheUserChoseAPlatform) {
    const QByteArray saved = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PreferX11Platform();
    EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray("offscreen"));
    qunsetenv("QT_QPA_PLATFORM");
    PreferX11Platform();
    EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray("xcb;wayland"));
    qputenv("QT_QPA_PLATFORM", saved);
}
