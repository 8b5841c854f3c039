#include "platform/floor_tick.h"

#include "platform/timer.h"

#include <algorithm>
#include <chrono>

qint64 FloorTick::MonotonicMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

qint64 FloorTick::TickAtOrAfter(qint64 timeMs) {
    return (timeMs + kPeriodMs - 1) / kPeriodMs * kPeriodMs;
}

FloorTick& FloorTick::Instance() {
    // Never destroyed: timers may outlive static destruction at exit.
    static FloorTick* const tick = new FloorTick;
    return *tick;
}

FloorTick::FloorTick() {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &FloorTick::Tick);
}

void FloorTick::Join(TTimer* timer) {
    if (Find(timer))
        return;
    members_.push_back({timer, ticks_});
    if (!timer_.isActive())
        Arm();
}

void FloorTick::Leave(TTimer* timer) {
    std::erase_if(members_, [timer](const Member& m) { return m.timer == timer; });
    if (members_.empty())
        timer_.stop();
}

const FloorTick::Member* FloorTick::Find(const TTimer* timer) const {
    const auto found = std::find_if(members_.begin(), members_.end(),
                                    [timer](const Member& m) { return m.timer == timer; });
    return found == members_.end() ? nullptr : &*found;
}

// The next whole ten milliseconds; a late tick does not make up the ones it missed.
void FloorTick::Arm() {
    const qint64 now = MonotonicMs();
    timer_.start(static_cast<int>(TickAtOrAfter(now + 1) - now));
}

void FloorTick::Tick() {
    const std::uint64_t tick = ++ticks_;
    // Armed before the handlers run: one that opens a modal box (an error box)
    // must not stop the others, whose ticks go on in the box's own loop.
    Arm();
    const std::vector<Member> due = members_;
    for (const Member& member : due) {
        // Handlers enable, disable and destroy timers, their own and others'.
        const Member* current = Find(member.timer);
        if (current && current->joinedAt < tick && !member.timer->Firing())
            member.timer->Fire();
    }
}
