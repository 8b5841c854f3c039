#include "player_setup.h"

#include "platform/gif_image.h"
#include "player/playback_state.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

using namespace player_test;

namespace {

TEST(PackLoad, EveryLibrarySectionWithThePackNameIsExtractedInSectionOrder) {
    PlayerInstall install;
    install.AddPack("twice", "first.wdlp", "[config1]\nx=1\n",
                    {{"1.gif", BigGif()}, {"first_only.txt", "a"}});
    install.AddSimplePack("other", "[config1]\nx=3\n");
    install.AddPack("twice", "second.wdlp", "[config1]\nx=2\n",
                    {{"1.gif", SmallGif()}, {"second_only.txt", "b"}});
    install.Finish({"twice"});
    Windows windows;
    EXPECT_EQ(windows.Boxes(), QStringList());
    EXPECT_TRUE(install.Exists("files/first_only.txt"));
    EXPECT_TRUE(install.Exists("files/second_only.txt"));
    // The second archive's config.ini and image won.
    EXPECT_EQ(Form7->x(), 2);
    EXPECT_EQ(Form7->size(), QSize(8, 18));
    EXPECT_EQ(Form7->sImage1->size(), QSize(8, 18));
    EXPECT_EQ(Form7->sImage1->x(), 0);
    EXPECT_EQ(Form7->sImage1->y(), 8);
}

TEST(PackLoad, NameDifferingInLetterCaseLoadsNothing) {
    PlayerInstall install;
    install.Write("files/stale.gif", "left by the last pack");
    install.AddSimplePack("Walker", "[config1]\nx=5\n");
    install.Finish({"walker"});
    Windows windows;
    ASSERT_EQ(windows.Boxes().size(), 1);
    EXPECT_TRUE(windows.Boxes()[0].startsWith("Cannot open file")) << windows.Boxes()[0].toStdString();
    EXPECT_FALSE(install.Exists("files/stale.gif"));
    EXPECT_FALSE(install.Exists("files/1.gif"));
    // The load stopped at the image: top-most, screen size and state 1 are set.
    EXPECT_TRUE(Form7->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(Form7->isVisible());
    EXPECT_EQ(MaxLeft, 800);
    EXPECT_EQ(StateIndex, 1);
    EXPECT_TRUE(AnimationGif->Empty());
}

TEST(PackLoad, EmptyPlaylistLeavesAnInvisibleWindowWithTheDefaults) {
    PlayerInstall install;
    install.AddSimplePack("walk", "[config1]\nx=5\n");
    install.Finish({});
    Windows windows;
    EXPECT_EQ(windows.Boxes(), QStringList());
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(Form7->isVisible());
    EXPECT_TRUE(Form7->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(QRect(QPoint(Form7->x(), Form7->y()), Form7->size()), QRect(0, 0, 0, 10));
    // No width: a native window of one pixel's width, which shows nothing.
    EXPECT_EQ(Form7->geometry(), QRect(0, 0, 1, 10));
    EXPECT_EQ(StateIndex, 1);
    EXPECT_EQ(QSize(MaxLeft, MaxTop), QSize(800, 800));
    EXPECT_EQ(QPoint(EndLeft, EndTop), QPoint(0, 0));
    EXPECT_FALSE(install.Exists("files/1.gif"));
}

TEST(PackLoad, WindowIsSeeThroughExceptWhereTheImageDrawsItsOwnPixels) {
    PlayerInstall install;
    // A dark dot at (16, 32) on the colour key, with a transparent top-left corner.
    install.AddPack("walk", "walk.wdlp", "", {{"1.gif", BigGif()}});
    install.Finish({"walk"});
    Windows windows;
    ASSERT_EQ(Form7->size(), QSize(64, 74));
    ASSERT_TRUE(Form7->windowHandle());
    const QRegion shown = Form7->windowHandle()->mask();
    EXPECT_TRUE(shown.contains(QPoint(16, 32 + 8)));  // the image stands 8 pixels down
    EXPECT_FALSE(shown.contains(QPoint(40, 32 + 8)));  // colour key beside the dot
    EXPECT_FALSE(shown.contains(QPoint(2, 2 + 8)));    // transparent
    EXPECT_FALSE(shown.contains(QPoint(60, 2 + 8)));   // colour key
    EXPECT_FALSE(shown.contains(QPoint(32, 72)));      // below the image
}

// Runs `whileOpen` once, inside the first message box that opens, then
// presses its OK button. Returns the texts of the boxes answered.
class AnswerWith : public QObject {
public:
    explicit AnswerWith(std::function<void()> whileOpen) : whileOpen_(std::move(whileOpen)) {
        connect(&poll_, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            texts_ << box->text();
            if (whileOpen_)
                std::exchange(whileOpen_, nullptr)();
            box->button(QMessageBox::Ok)->click();
        });
        poll_.start(5);
    }
    const QStringList& Texts() const { return texts_; }

private:
    QTimer poll_;
    std::function<void()> whileOpen_;
    QStringList texts_;
};

TEST(StepNesting, TickInsideABoxThatAFormulaOpensIsSkipped) {
    PlayerInstall install;
    install.AddPack("walk", "walk.wdlp",
                    "[happy_end]\ncolimg=3\n"
                    "[config2]\nx=40; ShowMessage('here')\ny=50\nspeedX=5\nlimx=90\ngifwidth=8\ngifheight=8\n",
                    {{"1.gif", BigGif()}, {"2.gif", SmallGif()}});
    install.Finish({"walk"});
    Windows windows;

    struct Seen {
        int state;
        QPoint pos;
        int speedX;
    } insideBefore{}, insideAfter{};
    AnswerWith answer([&] {
        insideBefore = {StateIndex, Form7->pos(), SpeedX};
        const ModalAnswerer nestedBoxes;  // this poll's timer does not fire while it runs
        Form7->Timer1->Fire();            // a tick delivered by the box's own message loop
        insideAfter = {StateIndex, Form7->pos(), SpeedX};
    });
    Form7->Timer1->Fire();

    EXPECT_EQ(answer.Texts(), QStringList({"here"}));
    EXPECT_EQ(insideAfter.state, insideBefore.state);
    EXPECT_EQ(insideAfter.pos, insideBefore.pos);
    EXPECT_EQ(insideAfter.speedX, insideBefore.speedX);
    // The interrupted step finished the change of state.
    EXPECT_EQ(StateIndex, 2);
    EXPECT_EQ(Form7->pos(), QPoint(40, 50));
    EXPECT_EQ(SpeedX, 5);
    EXPECT_EQ(EndLeft, 90);
    // The next tick outside any box is a step again.
    Form7->Timer1->Fire();
    EXPECT_EQ(Form7->x(), 45);
}

}  // namespace
