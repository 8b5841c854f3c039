#pragma once

#include <QtGlobal>

#include <functional>
#include <map>
#include <utility>

// Time and wake-ups for animated images. The program uses the system clock
// (Qt's precise timers); tests use ManualFrameClock and advance time by hand,
// so frame pacing is checked against exact timestamps without waiting.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Milliseconds since an arbitrary fixed start.
    virtual qint64 NowMs() const = 0;
    // Calls callback once at time dueMs (at once when that has passed).
    // Returns an id for Cancel; ids are never 0.
    virtual int Schedule(qint64 dueMs, std::function<void()> callback) = 0;
    // Drops a scheduled call that has not run yet; unknown ids are ignored.
    virtual void Cancel(int id) = 0;
};

// The clock of the running program: monotonic time, one Qt timer on the GUI
// thread for all the calls it holds.
FrameClock& SystemFrameClock();

// The calls a clock holds, in time order; calls due together run in the order
// they were scheduled.
class FrameQueue : public FrameClock {
public:
    int Schedule(qint64 dueMs, std::function<void()> callback) override;
    void Cancel(int id) override;
    // Number of calls waiting.
    int Pending() const { return static_cast<int>(queue_.size()); }

protected:
    // The time the earliest call is due; only when one is waiting.
    qint64 NextDue() const { return queue_.begin()->first.first; }
    // Runs, in time order, every call due at or before upToMs, also those
    // that the calls schedule on the way; before each call, reached(due).
    void RunDue(qint64 upToMs, const std::function<void(qint64)>& reached);
    // The earliest due time may have changed.
    virtual void QueueChanged() {}

private:
    int nextId_ = 1;
    std::map<std::pair<qint64, int>, std::function<void()>> queue_;
};

// A clock that stands still until Advance() moves it.
class ManualFrameClock : public FrameQueue {
public:
    qint64 NowMs() const override { return now_; }
    // Moves time forward by ms, running every call that falls due on the way,
    // in time order, with NowMs() set to its due time while it runs.
    void Advance(qint64 ms);

private:
    qint64 now_ = 0;
};
