#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <vector>

class TTimer;

// One wake-up for every timer held at the 10 ms floor. Each such timer would
// otherwise wake the program on a phase of its own, 100 times a second. The
// shared tick falls on whole tens of milliseconds of the monotonic clock,
// where Qt also lays the coarse timers of 100 ms and more, so those mostly
// wake together with it.
class FloorTick : public QObject {
public:
    static constexpr int kPeriodMs = 10;

    static FloorTick& Instance();

    // Milliseconds of the monotonic clock, the one Qt's timers run on.
    static qint64 MonotonicMs();
    // The first tick time (a whole ten milliseconds) at or after timeMs.
    static qint64 TickAtOrAfter(qint64 timeMs);

    // A timer that joins ticks from the next tick on, never within the tick
    // that is running; one that leaves, or is destroyed, is not ticked again.
    void Join(TTimer* timer);
    void Leave(TTimer* timer);

private:
    FloorTick();
    void Tick();
    void Arm();

    struct Member {
        TTimer* timer;
        std::uint64_t joinedAt;  // the tick count when it joined
    };
    const Member* Find(const TTimer* timer) const;

    std::vector<Member> members_;
    std::uint64_t ticks_ = 0;
    QTimer timer_;
};
