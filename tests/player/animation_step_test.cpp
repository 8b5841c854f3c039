#include "large_screen.h"
#include "player_setup.h"

#include "platform/gif_image.h"
#include "player/playback_state.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

using namespace player_test;

namespace {

// A one-pack playlist "walk" whose states 1 to `images` have images: state 1
// the 64 × 64 GIF, the others the 8 × 8 one.
void InstallWalk(PlayerInstall& install, const char* config, int images = 4) {
    Entries entries{{QStringLiteral("1.gif"), BigGif()}};
    for (int state = 2; state <= images; ++state)
        entries.append({QString::number(state) + QStringLiteral(".gif"), SmallGif()});
    install.AddPack(QStringLiteral("walk"), QStringLiteral("walk.wdlp"), config, entries);
    install.Finish({QStringLiteral("walk")});
}

struct EndCase {
    const char* name;
    const char* config;
    int steps;       // steps run
    int endsOnStep;  // the step on which state 1 ends; 0: it never does
    QPoint at;       // where the window stands after the steps that did not end it
};

class StateEnd : public testing::TestWithParam<EndCase> {};

TEST_P(StateEnd, EndsOnlyWhenBothEdgesMeetTheEndAfterTheDelay) {
    PlayerInstall install;
    InstallWalk(install, GetParam().config);
    Windows windows;
    ASSERT_EQ(windows.Boxes(), QStringList());
    int endedOn = 0;
    for (int step = 1; step <= GetParam().steps && !endedOn; ++step) {
        ASSERT_EQ(Step(), QStringList());
        if (StateIndex != 1)
            endedOn = step;
    }
    EXPECT_EQ(endedOn, GetParam().endsOnStep);
    if (!endedOn)
        EXPECT_EQ(Form7->pos(), GetParam().at);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StateEnd,
    testing::Values(
        // Five steps only count down (5 .. 1 to 0); the sixth tests the end.
        EndCase{"DelayFive", "[happy_end]\ncolimg=3\n[config1]\ndlay=5\n", 6, 6, {}},
        EndCase{"DelayFiveNotBefore", "[happy_end]\ncolimg=3\n[config1]\ndlay=5\n", 5, 0, {0, 0}},
        EndCase{"NoDelayEndsOnFirstStep", "[happy_end]\ncolimg=3\n[config1]\nx=7\nlimx=7\n", 1, 1, {}},
        // 33 steps of 3 reach 99, the 34th 102: equality is never met.
        EndCase{"StepsOverTheEnd", "[happy_end]\ncolimg=3\n[config1]\nspeedX=3\nlimx=100\n", 34, 0, {102, 0}},
        EndCase{"OnlyLeftEdgeMeets",
                "[happy_end]\ncolimg=3\n[config1]\nspeedX=10\nspeedY=5\nlimx=100\nlimy=100\n", 10, 0, {100, 50}},
        EndCase{"BothEdgesMeet", "[happy_end]\ncolimg=3\n[config1]\nspeedX=10\nspeedY=5\nlimx=100\nlimy=50\n", 10,
                10, {}},
        // A negative delay moves away from 0 and never lets the end test run.
        EndCase{"NegativeDelay", "[happy_end]\ncolimg=3\n[config1]\ndlay=-1\n", 20, 0, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SequenceCase {
    const char* name;
    const char* config;
    std::vector<int> states;  // StateIndex after each step (every state ends at once)
};

class StateSequence : public testing::TestWithParam<SequenceCase> {};

TEST_P(StateSequence, FollowsColimgAndImgs) {
    PlayerInstall install;
    InstallWalk(install, GetParam().config, 5);
    Windows windows;
    std::vector<int> seen;
    for (size_t i = 0; i < GetParam().states.size(); ++i) {
        EXPECT_EQ(Step(), QStringList());
        seen.push_back(StateIndex);
    }
    EXPECT_EQ(seen, GetParam().states);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StateSequence,
    testing::Values(
        // The fourth step ends the pack, and the playlist's only pack starts again.
        SequenceCase{"ColimgFourPlaysOneToThree", "[happy_end]\ncolimg=4\n", {2, 3, 1, 2}},
        SequenceCase{"NoColimgPlaysStateOneOnly", "", {1, 1}},
        // State 5 is never played: its section sends the pack back to state 2.
        SequenceCase{"ImgsTwoInStateFiveLoops", "[happy_end]\ncolimg=6\n[config5]\nimgs=2\n",
                     {2, 3, 4, 2, 3, 4, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PackLoad, ImgsOfStateOneTakesTheLateKeysFromTheNamedSectionAndShowsImageOne) {
    PlayerInstall install;
    InstallWalk(install,
                "[happy_end]\ncolimg=9\n"
                "[config1]\nx=5\ny=6\nspeedX=1\nspeedY=2\nSpeedGif=150\nimgs=3\ndlay=1\nflag=2\nlimx=1\nlimy=1\n"
                "[config3]\nx=50\ny=60\nspeedX=10\nspeedY=20\nSpeedGif=50\ndlay=7\nflag=3\nlimx=11\nlimy=12\n");
    Windows windows;
    EXPECT_EQ(StateIndex, 3);
    EXPECT_EQ(Form7->pos(), QPoint(5, 6));
    EXPECT_EQ(SpeedX, 1);
    EXPECT_EQ(SpeedY, 2);
    EXPECT_EQ(SpeedGif, 150);
    EXPECT_EQ(DelayTicks, 7);
    EXPECT_EQ(BarFlag, 3);
    EXPECT_EQ(EndLeft, 11);
    EXPECT_EQ(EndTop, 12);
    EXPECT_EQ(Form7->sImage1->Animation().Width(), 64);  // image 1, not image 3
    EXPECT_EQ(Form7->sImage1->Animation().AnimationSpeed(), 150);
}

TEST(StateChange, FormulasOfXSeeTheOldSizeAndOfLimxTheNew) {
    PlayerInstall install;
    InstallWalk(install,
                "[happy_end]\ncolimg=4\n"
                "[config1]\nx=width\ny=height\nlimx=width\nlimy=height\n"
                "[config2]\nx=width\ny=height\nlimx=width\nlimy=height\ngifwidth=20\ngifheight=30\nspeedX=4\n"
                "[config3]\n");
    Windows windows;
    // The load sizes the window from image 1 before its formulas run.
    EXPECT_EQ(Form7->size(), QSize(64, 74));
    EXPECT_EQ(Form7->pos(), QPoint(64, 74));

    EXPECT_EQ(Step(), QStringList());
    EXPECT_EQ(StateIndex, 2);
    EXPECT_EQ(Form7->pos(), QPoint(64, 74));
    EXPECT_EQ(EndLeft, 20);
    EXPECT_EQ(EndTop, 40);
    EXPECT_EQ(Form7->size(), QSize(20, 40));
    EXPECT_EQ(Form7->sImage1->size(), QSize(20, 40));
    EXPECT_EQ(Form7->sImage1->Animation().Width(), 8);

    // A state without "gifwidth" and "gifheight" makes nothing visible; the
    // speeds carry over, "x" and "y" too.
    Form7->move(EndLeft, EndTop);
    Form7->move(Form7->x() - SpeedX, Form7->y());
    EXPECT_EQ(Step(), QStringList());
    EXPECT_EQ(StateIndex, 3);
    EXPECT_EQ(Form7->size(), QSize(0, 10));
    EXPECT_EQ(Form7->sImage1->size(), QSize(0, 10));
    EXPECT_EQ(Form7->pos(), QPoint(20, 40));
    EXPECT_EQ(SpeedX, 4);
}

TEST(PackEnd, ThreePacksWrapToTheFirstAndTheLabelShowsTheIndex) {
    PlayerInstall install;
    // Each pack's single state ends at the first step; x tells them apart.
    for (const char* name : {"a", "b", "c"})
        install.AddSimplePack(name, QStringLiteral("[config1]\nx=%1\nlimx=%1\n").arg(name[0] - 'a' + 1).toUtf8());
    install.Finish({"a", "b", "c"});
    Windows windows;
    EXPECT_EQ(Form7->x(), 1);
    std::vector<std::pair<int, QString>> seen;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Step(), QStringList());
        seen.emplace_back(Form7->x(), Form3->Label1->text());
    }
    EXPECT_EQ(seen, (std::vector<std::pair<int, QString>>{{2, "1"}, {3, "2"}, {1, "0"}}));
    EXPECT_EQ(PackIndex, 0);
}

TEST(PackEnd, ListEmptiedWhilePlayingTogglesTheBarOnceThenStopsAndClears) {
    PlayerInstall install;
    InstallWalk(install, "[config1]\nflag=1\ndlay=2\n");
    Windows windows;
    ASSERT_EQ(BarFlag, 1);
    ASSERT_TRUE(Form1->isVisible());
    Form7->Timer1->SetEnabled(true);
    Form2->ListBox2->clear();

    EXPECT_EQ(Step(), QStringList());
    EXPECT_EQ(BarFlag, 0);
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_EQ(Form1->geometry(), QRect(0, 0, 0, 0));
    EXPECT_EQ(Step(), QStringList());
    EXPECT_FALSE(Form1->isVisible());  // toggled once only
    EXPECT_TRUE(Form7->Timer1->Enabled());
    EXPECT_TRUE(Form7->sImage1->HasPicture());

    PackIndex = 4;
    EXPECT_EQ(Step(), QStringList());  // the delay is over: the pack ends
    EXPECT_FALSE(Form7->Timer1->Enabled());
    EXPECT_FALSE(Form7->sImage1->HasPicture());
    EXPECT_EQ(SpeedX, 0);
    EXPECT_EQ(PackIndex, 0);
    EXPECT_EQ(Form3->Label1->text(), QStringLiteral("0"));
}

TEST(ScreenCheck, NewScreenSizeRestartsThePackAndMovesInTheSameStep) {
    PlayerInstall install;
    InstallWalk(install,
                "[happy_end]\ncolimg=3\n"
                "[config1]\nx=10\ny=20\nspeedX=1\nspeedY=2\nlimx=11\nlimy=22\n"
                "[config2]\nx=500\ny=500\nspeedX=7\nspeedY=7\ndlay=4\ngifwidth=8\ngifheight=8\n");
    Windows windows;
    EXPECT_EQ(Step(), QStringList());
    ASSERT_EQ(StateIndex, 2);
    ASSERT_EQ(Form7->pos(), QPoint(500, 500));
    MaxLeft = 1024;  // the size recorded by the last load is no longer the screen's

    EXPECT_EQ(Step(), QStringList());
    EXPECT_EQ(MaxLeft, 1920);
    EXPECT_EQ(MaxTop, 1080);
    EXPECT_EQ(StateIndex, 1);
    EXPECT_EQ(Form7->pos(), QPoint(11, 22));  // placed at (10, 20), moved by state 1's speeds
    EXPECT_EQ(DelayTicks, 3);                 // the running count carried over, then counted
    EXPECT_EQ(Form7->size(), QSize(64, 74));
}

TEST(ScreenCheck, StaleIndexBeyondTheListIsSetBackBeforeTheReload) {
    PlayerInstall install;
    install.AddSimplePack("a", "[config1]\nx=1\nlimx=9\n");
    install.AddSimplePack("b", "[config1]\nx=2\nlimx=9\n");
    install.Finish({"a", "b"});
    Windows windows;
    PackIndex = 5;  // names were taken off the list
    MaxTop = 0;

    EXPECT_EQ(Step(), QStringList());
    EXPECT_EQ(PackIndex, 0);
    EXPECT_EQ(MaxTop, 1080);
    EXPECT_EQ(Form7->x(), 1);
}

TEST(StateChange, MissingImageLeavesTheNewIndexDelayAndEmptyImageAndTheOldRest) {
    PlayerInstall install;
    InstallWalk(install,
                "[happy_end]\ncolimg=4\n"
                "[config1]\nx=3\nlimx=3\nspeedY=0\n"
                "[config2]\nx=100\ndlay=6\nspeedX=9\nlimx=200\nflag=4\ngifwidth=8\ngifheight=8\n",
                1);
    Windows windows;
    const QStringList boxes = Step();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Cannot open file"))) << boxes[0].toStdString();
    EXPECT_EQ(StateIndex, 2);
    EXPECT_EQ(DelayTicks, 6);
    EXPECT_TRUE(AnimationGif->Empty());
    EXPECT_EQ(Form7->pos(), QPoint(3, 0));
    EXPECT_EQ(Form7->size(), QSize(64, 74));
    EXPECT_EQ(Form7->sImage1->Animation().Width(), 64);  // the old image's copy
    EXPECT_EQ(SpeedX, 0);
    EXPECT_EQ(EndLeft, 3);
    EXPECT_EQ(BarFlag, 0);
    // Later steps go on with the old end position, after the new delay.
    EXPECT_EQ(Step(6), QStringList());
    EXPECT_EQ(DelayTicks, 0);
    EXPECT_EQ(Step().size(), 1);  // at the old end again: state 3, whose image is missing too
    EXPECT_EQ(StateIndex, 3);
}

// The step's timer running for real: the error box of a failed change of
// state stays open, and the walk goes on under it with the old speed.
TEST(StateChange, WalkGoesOnWhileTheErrorBoxIsOpen) {
    PlayerInstall install;
    InstallWalk(install, "[happy_end]\ncolimg=4\n[config1]\nx=0\nspeedX=5\nlimx=10\n", 1);
    Windows windows;
    QTimer rescue;  // a box that blocked the step would hang the test
    QObject::connect(&rescue, &QTimer::timeout, [] {
        for (QMessageBox* box : VisibleMessageBoxes())
            box->close();
    });
    rescue.start(20000);

    Form7->Timer1->SetEnabled(true);
    QDeadlineTimer deadline(15000);
    while (!ErrorBoxOpenFor(Form7->Timer1) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(ErrorBoxOpenFor(Form7->Timer1));
    const int openedAt = Form7->x();
    EXPECT_EQ(StateIndex, 2);
    while (Form7->x() < openedAt + 15 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    Form7->Timer1->SetEnabled(false);
    EXPECT_GE(Form7->x(), openedAt + 15);
    EXPECT_TRUE(ErrorBoxOpenFor(Form7->Timer1));
    const QList<QMessageBox*> boxes = VisibleMessageBoxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front()->text().startsWith(QStringLiteral("Cannot open file"))) << boxes.front()->text().toStdString();
    boxes.front()->close();
}

TEST(KeyDefaults, MissingKeysTakeTheValueInForceOrZeroAsEachReadSiteSays) {
    PlayerInstall install;
    install.AddPack(QStringLiteral("a"), QStringLiteral("a.wdlp"),
                    "[happy_end]\ncolimg=3\n"
                    "[config1]\nx=100\ny=200\nlimx=100\nlimy=200\nflag=2\n"
                    "[config2]\ngifwidth=8\ngifheight=8\n",
                    {{QStringLiteral("1.gif"), BigGif()}, {QStringLiteral("2.gif"), SmallGif()}});
    install.AddSimplePack(QStringLiteral("b"), "[config1]\n");
    install.Finish({QStringLiteral("a"), QStringLiteral("b")});
    Windows windows;
    ASSERT_EQ(Form7->pos(), QPoint(100, 200));

    // A later state: x and y carry over, limx and limy fall back to "0".
    EXPECT_EQ(Step(), QStringList());
    ASSERT_EQ(StateIndex, 2);
    EXPECT_EQ(Form7->pos(), QPoint(100, 200));
    EXPECT_EQ(QPoint(EndLeft, EndTop), QPoint(0, 0));
    EXPECT_EQ(BarFlag, 2);

    // The next pack's first state: x in force, y "0", the bar edge in force.
    Form7->move(0, 0);
    EXPECT_EQ(Step(), QStringList());
    ASSERT_EQ(PackIndex, 1);
    EXPECT_EQ(Form7->pos(), QPoint(100, 0));
    EXPECT_EQ(BarFlag, 2);
}

// The playback values are 32-bit integers that wrap at their limits, as the
// packs expect; a pack's extreme values must not overflow the step's sums.
TEST(StepArithmetic, ExtremePackValuesWrapAsThirtyTwoBitIntegers) {
    PlayerInstall install;
    install.AddPack(QStringLiteral("walk"), QStringLiteral("walk.wdlp"),
                    "[happy_end]\ncolimg=3\n"
                    "[config1]\nx=2147483000\nspeedX=1000\nimgs=2147483647\n"
                    "[config2147483647]\ndlay=-2147483648\n"
                    "[config-2147483648]\nx=0\ngifwidth=8\ngifheight=2147483647\n",
                    {{QStringLiteral("1.gif"), BigGif()}, {QStringLiteral("-2147483648.gif"), SmallGif()}});
    install.Finish({QStringLiteral("walk")});
    Windows windows;
    ASSERT_EQ(windows.Boxes(), QStringList());

    EXPECT_EQ(Step(), QStringList());
    EXPECT_EQ(Form7->x(), -2147483296);  // 2147483000 + 1000, wrapped
    EXPECT_EQ(DelayTicks, 2147483647);   // counted down from the lowest value

    // The state past the highest index is the lowest one; its height plus
    // 10 wraps to below 0, which leaves the window no height.
    DelayTicks = 0;
    SpeedX = 0;
    Form7->move(EndLeft, EndTop);
    EXPECT_EQ(Step(), QStringList());
    EXPECT_EQ(StateIndex, -2147483647 - 1);
    EXPECT_EQ(Form7->size(), QSize(8, 0));
}

// X11 holds a window's place in 16 bits: a character that walks out beyond
// it must still reach its end position, while its native window waits at
// the limit, outside every screen.
TEST(StepArithmetic, WalkBeyondTheWindowSystemsRangeReachesItsEnd) {
    PlayerInstall install;
    install.AddPack(QStringLiteral("walk"), QStringLiteral("walk.wdlp"),
                    "[happy_end]\ncolimg=3\n"
                    "[config1]\nx=30000\ny=-30000\nspeedX=2000\nspeedY=-2000\nlimx=40000\nlimy=-40000\n",
                    {{QStringLiteral("1.gif"), BigGif()}, {QStringLiteral("2.gif"), SmallGif()}});
    install.Finish({QStringLiteral("walk")});
    Windows windows;
    ASSERT_EQ(windows.Boxes(), QStringList());
    EXPECT_EQ(Step(4), QStringList());
    EXPECT_EQ(Form7->pos(), QPoint(38000, -38000));
    EXPECT_EQ(static_cast<QWidget*>(Form7)->pos(), QPoint(32767, -32767));
    EXPECT_EQ(StateIndex, 1);
    EXPECT_EQ(Step(), QStringList());  // reaches (40000, -40000) and ends there
    EXPECT_EQ(StateIndex, 2);
}

}  // namespace
