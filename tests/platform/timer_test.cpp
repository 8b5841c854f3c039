#include "platform/message_box.h"
#include "platform/timer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QPointer>
#include <functional>
#include <stdexcept>

#include <QEventLoop>
#include <QStringList>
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

// Timers at the 10 ms floor tick on one shared wake-up: a second timer started
// later, on another phase, still ticks in the same pass as the first, before
// anything posted meanwhile is handled.
TEST(TTimer, FloorTimersTickInOneWakeUp) {
    TTimer first(nullptr, 1, true);
    RunEventsFor(3);
    TTimer second(nullptr, 10, true);
    int shared = 0, apart = 0;
    bool postedHandled = true;
    first.OnTimer = [&] {
        postedHandled = false;
        QMetaObject::invokeMethod(&first, [&] { postedHandled = true; }, Qt::QueuedConnection);
    };
    second.OnTimer = [&] { ++(postedHandled ? apart : shared); };
    RunEventsFor(150);
    EXPECT_GE(shared, 5);
    EXPECT_EQ(apart, 0);
}

// The tick that switches a timer on is not that timer's first tick; a timer
// switched off or destroyed by an earlier handler of the same tick does not
// tick in it.
TEST(TTimer, FloorTickSeesTheChangesItsHandlersMake) {
    TTimer arming(nullptr, 1, true);
    TTimer armed(nullptr, 1, false);
    TTimer stopped(nullptr, 1, true);
    auto* destroyed = new TTimer(nullptr, 1, true);
    QStringList order;
    arming.OnTimer = [&] {
        order << "arming";
        armed.SetEnabled(true);
        stopped.SetEnabled(false);
        delete destroyed;
        destroyed = nullptr;
        arming.SetEnabled(false);
    };
    armed.OnTimer = [&] { order << "armed"; };
    stopped.OnTimer = [&] { order << "stopped"; };
    destroyed->OnTimer = [&] { order << "destroyed"; };
    RunEventsFor(60);
    ASSERT_GE(order.size(), 2);
    EXPECT_EQ(order.first(), "arming");
    EXPECT_FALSE(order.contains("stopped"));
    EXPECT_FALSE(order.contains("destroyed"));
    EXPECT_EQ(order.count("arming"), 1);
    EXPECT_GE(order.count("armed"), 2);
}

// A handler that opens a modal box (its own event loop) holds up neither the
// other floor timers nor the timers above the floor; its own timer does not
// run again inside it.
TEST(TTimer, ModalLoopInAFloorTickLetsTheOtherTimersRun) {
    TTimer modal(nullptr, 1, true);
    TTimer other(nullptr, 1, true);
    TTimer slower(nullptr, 20, true);
    int modalTicks = 0, reentered = 0, otherTicksInside = 0, slowerTicksInside = 0;
    bool inside = false;
    modal.OnTimer = [&] {
        reentered += inside;
        if (++modalTicks > 1)
            return;
        inside = true;
        RunEventsFor(100);
        inside = false;
    };
    other.OnTimer = [&] { otherTicksInside += inside; };
    slower.OnTimer = [&] { slowerTicksInside += inside; };
    RunEventsFor(130);
    EXPECT_GE(otherTicksInside, 5);
    EXPECT_GE(slowerTicksInside, 2);
    EXPECT_EQ(reentered, 0);
    EXPECT_GE(modalTicks, 2) << "ticks again once its modal loop has ended";
}

// The open error boxes of the application, shown or not yet answered.
static QList<QMessageBox*> OpenBoxes() {
    QList<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            boxes << box;
    return boxes;
}

// A handler that fails at every tick: its timer keeps firing while the error
// box is open, and the box stays the only one until it is answered. Errors
// that come meanwhile (another timer's, this one's) wait, and show one box
// at a time as the boxes are answered.
TEST(TTimer, FailingHandlerKeepsFiringUnderOneErrorBox) {
    // Whatever happens, no box outlives the test (a blocking box would hang it).
    QTimer rescue;
    QObject::connect(&rescue, &QTimer::timeout, [] {
        for (QMessageBox* box : OpenBoxes())
            box->close();
    });
    rescue.start(20000);
    QDeadlineTimer deadline(15000);
    const auto runUntil = [&](const std::function<bool()>& done) {
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };

    TTimer timer(nullptr, 10, true);
    int ticks = 0;
    timer.OnTimer = [&] {
        ++ticks;
        throw std::runtime_error("The image of state 2 is missing");
    };
    runUntil([&] { return ticks >= 20; });
    EXPECT_GE(ticks, 20);
    QList<QMessageBox*> boxes = OpenBoxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(ErrorBoxOpenFor(&timer));
    EXPECT_EQ(boxes[0]->text(), QStringLiteral("The image of state 2 is missing."));
    EXPECT_EQ(boxes[0]->windowTitle(), QStringLiteral("Morvallin"));
    EXPECT_EQ(boxes[0]->icon(), QMessageBox::Critical);
    EXPECT_NE(boxes[0]->button(QMessageBox::Ok), nullptr);

    TTimer other(nullptr, 10, true);
    int otherTicks = 0;
    other.OnTimer = [&] {
        ++otherTicks;
        throw std::runtime_error("other");
    };
    runUntil([&] { return otherTicks >= 3; });
    other.SetEnabled(false);
    EXPECT_EQ(OpenBoxes().size(), 1);

    // Each answer brings the next waiting error, one box at a time.
    for (const QString expected : {QStringLiteral("other."), QStringLiteral("The image of state 2 is missing.")}) {
        const QPointer<QMessageBox> answered = OpenBoxes().value(0);
        ASSERT_TRUE(answered);
        answered->button(QMessageBox::Ok)->click();
        runUntil([&] { return !answered && !OpenBoxes().isEmpty(); });
        ASSERT_EQ(OpenBoxes().size(), 1);
        EXPECT_EQ(OpenBoxes()[0]->text(), expected);
    }
    timer.SetEnabled(false);
    for (QMessageBox* box : OpenBoxes())
        box->close();
}
