#include "platform/timer.h"

#include <QEventLoop>
#include <gtest/gtest.h>

namespace {
// Runs the event loop for a short real time.
void RunEventsFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}
}  // namespace

// Handlers set Enabled on every tick of faster timers; that must not keep
// pushing the period back.
TEST(TTimer, SettingEnabledToItsValueDoesNotRestartThePeriod) {
    TTimer timer(nullptr, 30, true);
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    QTimer poke;
    QObject::connect(&poke, &QTimer::timeout, [&] {
        timer.SetEnabled(true);
        timer.SetInterval(30);
    });
    poke.start(5);
    RunEventsFor(300);
    EXPECT_GE(ticks, 3);
}

TEST(TTimer, IntervalIsHeldAtTenMillisecondsOrMore) {
    TTimer timer(nullptr, 1, true);
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    RunEventsFor(150);
    EXPECT_GE(ticks, 1);
    EXPECT_LE(ticks, 20);  // a 1 ms period would tick about 150 times
    EXPECT_EQ(timer.Interval(), 1);
}

TEST(TTimer, DisabledTimerDoesNotFire) {
    TTimer timer(nullptr, 10, false);
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    RunEventsFor(60);
    EXPECT_EQ(ticks, 0);
    timer.SetEnabled(true);
    timer.SetEnabled(false);
    RunEventsFor(60);
    EXPECT_EQ(ticks, 0);
}
