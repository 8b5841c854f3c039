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

// The clock of the running program: monotonic time, Qt timers on the GUI thread.
FrameClock& SystemFrameClock();

// A clock that stands still until Advance() moves it.
class ManualFrameClock : public FrameClock {
public:
    qint64 NowMs() const override { return now_; }
    int Schedule(qint64 dueMs, std::function<void()> callback) override;
    void Cancel(int id) override;
    // Moves time forward by ms, running every call that falls due on the way,
    // in time order, with NowMs() set to its due time while it runs.
    void Advance(qint64 ms);
    // Number of calls waiting.
    int Pending() const { return static_cast<int>(queue_.size()); }

private:
    qint64 now_ = 0;
    int nextId_ = 1;
    // keyed by (due time, id): calls due together run in the order they were scheduled
    std::map<std::pair<qint64, int>, std::function<void()>> queue_;
};
