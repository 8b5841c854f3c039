#include "large_screen.h"
#include "player_setup.h"

#include "platform/balloon_hint.h"
#include "player/hover_hint.h"

#include <QCursor>

#include <gtest/gtest.h>

using namespace player_test;

namespace {

// The character: the 64 × 64 image in a 64 × 74 window at (100, 200); the
// bar along the bottom of the 1920 × 1080 screen, 1920 × 40 at (0, 1040).
class CursorTracking : public testing::Test {
protected:
    void SetUp() override {
        install.AddPack(QStringLiteral("walk"), QStringLiteral("walk.wdlp"),
                        "[happy_end]\ncolimg=2\n[config1]\nx=100\ny=200\nflag=1\nlimx=-1\n",
                        {{QStringLiteral("1.gif"), BigGif()}});
        install.Finish({QStringLiteral("walk")});
        windows = std::make_unique<Windows>();
        Form7->PlaceBar();
        ASSERT_EQ(Form7->geometry(), QRect(100, 200, 64, 74));
        ASSERT_EQ(Form1->geometry(), QRect(0, 1040, 1920, 40));
    }

    // One run of the tracking with the cursor at point.
    static void TrackAt(QPoint point) {
        QCursor::setPos(point);
        Form7->Timer2Timer();
    }

    PlayerInstall install;
    std::unique_ptr<Windows> windows;
};

TEST_F(CursorTracking, StrictRectangleTestsArmTheHintOrHideTheBar) {
    struct Case {
        QPoint cursor;
        bool armed;       // the show timer switched on
        bool barVisible;  // after the run, the bar having been visible
    };
    for (const Case& c : {
             Case{{100, 230}, false, true},   // the character's first column
             Case{{101, 230}, true, true},
             Case{{163, 230}, true, true},    // its last column
             Case{{164, 230}, false, true},
             Case{{130, 200}, false, true},   // its first row
             Case{{130, 201}, true, true},
             Case{{130, 273}, true, true},    // its last row
             Case{{130, 274}, false, true},
             Case{{0, 1060}, false, true},    // the bar's first column
             Case{{1, 1060}, false, false},
             Case{{1919, 1060}, false, false},  // its last column
             Case{{500, 1040}, false, true},  // its first row
             Case{{500, 1079}, false, false},  // its last row
             Case{{-5, -5}, false, true},
         }) {
        Form7->Timer3->SetEnabled(false);
        Form1->show();
        TrackAt(c.cursor);
        EXPECT_EQ(CursorPos, c.cursor);
        EXPECT_EQ(Form7->Timer3->Enabled(), c.armed) << c.cursor.x() << "," << c.cursor.y();
        EXPECT_EQ(Form1->isVisible(), c.barVisible) << c.cursor.x() << "," << c.cursor.y();
    }
}

TEST_F(CursorTracking, BarComesBackOverNeitherWindowAndKeepsItsStateOverTheCharacter) {
    TrackAt({500, 1060});
    ASSERT_FALSE(Form1->isVisible());
    TrackAt({500, 1065});  // still over the bar
    EXPECT_FALSE(Form1->isVisible());
    TrackAt({500, 500});
    EXPECT_TRUE(Form1->isVisible());

    // The character over the bar: there the bar is neither hidden nor shown.
    Form7->move(480, 1020);
    for (const bool visible : {true, false}) {
        Form1->setVisible(visible);
        TrackAt({500, 1050});
        EXPECT_TRUE(Form7->Timer3->Enabled());
        EXPECT_EQ(Form1->isVisible(), visible);
    }
    // Hidden by anything else, the bar shows again at the next run over neither.
    Form1->hide();
    TrackAt({900, 500});
    EXPECT_TRUE(Form1->isVisible());
}

TEST_F(CursorTracking, BarOfNoSizeNeverHides) {
    BarFlag = 0;
    Form7->PlaceBar();
    ASSERT_EQ(Form1->geometry(), QRect(0, 0, 0, 0));
    for (const QPoint cursor : {QPoint(0, 0), QPoint(1, 1), QPoint(-1, -1)}) {
        TrackAt(cursor);
        EXPECT_TRUE(Form1->isVisible());
    }
}

// The hint's timers on a clock of the test's own, ticked every 10 ms as the
// program's fastest timers are: the tracking, then the show timer while it
// wakes, and the hide timer 3000 ms after it was switched on (switching it on
// while it runs does not restart its period).
class HintClock {
public:
    HintClock() {
        QObject::connect(Form7->sAlphaHints1, &TsAlphaHints::ShowingChanged, [this] {
            events.push_back({now, Form7->sAlphaHints1->HintShowing(),
                              Form7->sAlphaHints1->HintShowing() ? Form7->sAlphaHints1->Window()->pos() : QPoint()});
        });
        Form7->Timer4->SetEnabled(true);  // on from the window's creation, at time 0
    }

    void Run(qint64 untilMs) {
        while (now < untilMs) {
            now += 10;
            if (Form7->Timer4->Enabled() && now >= timer4Since + 3000)
                Form7->Timer4->Fire();
            const bool hideTimerWasOff = !Form7->Timer4->Enabled();
            Form7->Timer2Timer();
            if (Form7->Timer3->Waking())
                Form7->Timer3->Fire();
            if (hideTimerWasOff && Form7->Timer4->Enabled())
                timer4Since = now;
        }
    }

    struct Event {
        qint64 at;
        bool shown;
        QPoint where;
        bool operator==(const Event&) const = default;
    };
    std::vector<Event> events;
    qint64 now = 0;

private:
    qint64 timer4Since = 0;
};

void PrintTo(const HintClock::Event& e, std::ostream* out) {
    *out << (e.shown ? "shown at " : "hidden at ") << e.at << " (" << e.where.x() << "," << e.where.y() << ")";
}

TEST_F(CursorTracking, BalloonIsRenewedEveryThreeSecondsWhileTheCursorRests) {
    HintText = QStringLiteral("<b>Hi</b>");
    HintClock clock;
    QCursor::setPos(900, 500);
    clock.Run(5000);
    EXPECT_TRUE(clock.events.empty());
    QCursor::setPos(120, 230);
    clock.Run(7000);
    QCursor::setPos(140, 240);  // moves within the character: the balloon stays
    clock.Run(9000);
    QCursor::setPos(150, 250);
    clock.Run(15000);
    using E = HintClock::Event;
    EXPECT_EQ(clock.events, (std::vector<E>{{5010, true, {120, 230}},
                                            {8010, false, {}},
                                            {8010, true, {140, 240}},
                                            {11010, false, {}},
                                            {11010, true, {150, 250}},
                                            {14010, false, {}},
                                            {14010, true, {150, 250}}}));
}

TEST_F(CursorTracking, BalloonStaysItsThreeSecondsAfterTheCursorLeaves) {
    HintClock clock;
    QCursor::setPos(900, 500);
    clock.Run(4000);
    QCursor::setPos(120, 230);
    clock.Run(5000);
    QCursor::setPos(900, 500);
    clock.Run(12000);
    using E = HintClock::Event;
    EXPECT_EQ(clock.events, (std::vector<E>{{4010, true, {120, 230}}, {7010, false, {}}}));
}

TEST_F(CursorTracking, FirstBalloonGoesEarlyAtTheHideTimersFirstTick) {
    HintClock clock;
    QCursor::setPos(120, 230);
    clock.Run(6500);
    using E = HintClock::Event;
    EXPECT_EQ(clock.events, (std::vector<E>{{10, true, {120, 230}},
                                            {3000, false, {}},
                                            {3000, true, {120, 230}},
                                            {6000, false, {}},
                                            {6000, true, {120, 230}}}));
}

TEST_F(CursorTracking, EmptyHintTextStillShowsTheBalloon) {
    HintText.clear();
    HintClock clock;
    QCursor::setPos(120, 230);
    clock.Run(100);
    EXPECT_TRUE(Form7->sAlphaHints1->HintShowing());
    EXPECT_FALSE(Form7->Timer3->Waking()) << "no wake-ups while the balloon shows";
}

}  // namespace
