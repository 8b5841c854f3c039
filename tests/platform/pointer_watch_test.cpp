#include "platform/pointer_watch.h"

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs the event loop for ms milliseconds.
void Spin(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

// The headless platform has no XInput 2: the watch looks at the pointer every
// 10 ms, and requests from window changes never make it run more often.
TEST(PointerWatch, WithoutMotionEventsLooksEveryTenMillisecondsAndNeverOftener) {
    PointerWatch watch;
    ASSERT_FALSE(watch.EventDriven());
    QWidget window;
    watch.WatchWindow(&window);
    std::vector<qint64> runs;
    QElapsedTimer clock;
    clock.start();
    watch.OnChange = [&] { runs.push_back(clock.nsecsElapsed()); };
    QCursor::setPos(12, 34);
    EXPECT_EQ(watch.CursorPos(), QPoint(12, 34));

    for (int i = 0; i < 20; ++i) {
        window.move(i, i);  // a burst of window changes
        watch.Request();
        Spin(3);
    }
    ASSERT_GE(runs.size(), 2u);
    for (size_t i = 1; i < runs.size(); ++i)
        EXPECT_GE(runs[i] - runs[i - 1], 9'000'000) << "run " << i;

    watch.SetEnabled(false);
    const size_t before = runs.size();
    window.move(100, 100);
    watch.Request();
    Spin(50);
    EXPECT_EQ(runs.size(), before) << "a watch that is off never runs";
}

}  // namespace
