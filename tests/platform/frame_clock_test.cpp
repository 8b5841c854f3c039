#include "platform/frame_clock.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

// The program's clock holds every call on one timer: calls run in time order,
// never before they are due (its wake-ups are rounded up to the window
// timers' shared tick, never down), a cancelled one never runs, and a call
// may schedule the next one.
TEST(SystemFrameClock, RunsCallsInTimeOrderOnItsOwnTimer) {
    FrameClock& clock = SystemFrameClock();
    const qint64 start = clock.NowMs();
    std::vector<int> order;
    bool early = false;
    clock.Schedule(start + 30, [&] {
        early |= clock.NowMs() < start + 30;
        order.push_back(3);
    });
    clock.Schedule(start + 10, [&] {
        order.push_back(1);
        clock.Schedule(clock.NowMs() + 5, [&] { order.push_back(2); });
    });
    const int cancelled = clock.Schedule(start + 20, [&] { order.push_back(99); });
    clock.Schedule(start - 50, [&] { order.push_back(0); });  // overdue: at once
    clock.Cancel(cancelled);
    clock.Cancel(12345678);  // unknown: ignored

    QEventLoop loop;
    clock.Schedule(start + 60, [&] { loop.quit(); });
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(early);
    EXPECT_GE(clock.NowMs() - start, 60);
}
