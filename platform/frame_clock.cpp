#include "platform/frame_clock.h"

#include "platform/floor_tick.h"

#include <QTimer>

#include <algorithm>

namespace {

// One timer, armed for the earliest call: a frame change costs no timer
// object of its own. It wakes on the shared 10 ms tick of the window timers
// (FloorTick), at the first tick at or after the call's due time, so a frame
// change costs no wake-up of its own either. The calls keep their due times:
// pacing counts from those, and the ticks only round each wake-up up by less
// than a tick, as the window timers of the platform do.
class SystemClock : public FrameQueue {
public:
    SystemClock() {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            RunDue(NowMs(), [](qint64) {});
            QueueChanged();
        });
    }

    // The ticks' own clock: woken at a tick, the calls due by then are due now.
    qint64 NowMs() const override { return FloorTick::MonotonicMs(); }

protected:
    void QueueChanged() override {
        if (Pending() == 0) {
            timer_.stop();
            return;
        }
        const qint64 now = NowMs();
        const qint64 wake = FloorTick::TickAtOrAfter(std::max(NextDue(), now));
        timer_.start(static_cast<int>(std::min<qint64>(wake - now, 1 << 30)));
    }

private:
    QTimer timer_;
};

}  // namespace

FrameClock& SystemFrameClock() {
    // Never destroyed: images may outlive static destruction at exit, and its
    // timer must not be stopped after the application object has gone.
    static SystemClock* const clock = new SystemClock;
    return *clock;
}

int FrameQueue::Schedule(qint64 dueMs, std::function<void()> callback) {
    const int id = nextId_++;
    const auto key = std::make_pair(std::max(dueMs, NowMs()), id);
    const bool first = queue_.empty() || key < queue_.begin()->first;
    queue_.emplace(key, std::move(callback));
    if (first)
        QueueChanged();
    return id;
}

void FrameQueue::Cancel(int id) {
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
        if (it->first.second == id) {
            const bool first = it == queue_.begin();
            queue_.erase(it);
            if (first)
                QueueChanged();
            return;
        }
    }
}

void FrameQueue::RunDue(qint64 upToMs, const std::function<void(qint64)>& reached) {
    while (!queue_.empty() && queue_.begin()->first.first <= upToMs) {
        auto node = queue_.extract(queue_.begin());
        reached(node.key().first);
        node.mapped()();
    }
}

void ManualFrameClock::Advance(qint64 ms) {
    const qint64 end = now_ + ms;
    RunDue(end, [this](qint64 due) { now_ = due; });
    now_ = end;
}
