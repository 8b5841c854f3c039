#include "platform/frame_clock.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

class SystemClock : public FrameClock {
public:
    SystemClock() { elapsed_.start(); }

    qint64 NowMs() const override { return elapsed_.elapsed(); }

    int Schedule(qint64 dueMs, std::function<void()> callback) override {
        const int id = nextId_++;
        auto* timer = new QTimer;
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, timer, [this, id, callback = std::move(callback)] {
            Cancel(id);  // forget the timer before the call, which may schedule again
            callback();
        });
        timers_.insert(id, timer);
        timer->start(static_cast<int>(std::clamp<qint64>(dueMs - NowMs(), 0, 1 << 30)));
        return id;
    }

    void Cancel(int id) override {
        if (QTimer* timer = timers_.take(id)) {
            timer->stop();
            timer->deleteLater();
        }
    }

private:
    QElapsedTimer elapsed_;
    int nextId_ = 1;
    QHash<int, QTimer*> timers_;
};

}  // namespace

FrameClock& SystemFrameClock() {
    static SystemClock clock;
    return clock;
}

int ManualFrameClock::Schedule(qint64 dueMs, std::function<void()> callback) {
    const int id = nextId_++;
    queue_.emplace(std::make_pair(std::max(dueMs, now_), id), std::move(callback));
    return id;
}

void ManualFrameClock::Cancel(int id) {
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
        if (it->first.second == id) {
            queue_.erase(it);
            return;
        }
    }
}

void ManualFrameClock::Advance(qint64 ms) {
    const qint64 end = now_ + ms;
    while (!queue_.empty() && queue_.begin()->first.first <= end) {
        auto node = queue_.extract(queue_.begin());
        now_ = node.key().first;
        node.mapped()();
    }
    now_ = end;
}
