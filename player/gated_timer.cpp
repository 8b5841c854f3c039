/*
 * Wraps a TTimer that ticks only while the on flag and the work condition both hold. Enabled
 * reports the flag alone, and Waking reports the inner timer.
 */
#include "player/gated_timer.h"

#include "platform/timer.h"

GatedTimer::GatedTimer(QObject* parent, int interval, bool enabled, std::function<bool()> hasWork)
    : QObject(parent), timer_(new TTimer(this, interval, false)), enabled_(enabled), hasWork_(std::move(hasWork)) {
    timer_->OnTimer = [this] {
        if (OnTimer)
            OnTimer();
    };
    // The inner timer is created off; this call sets its first state.
    Recheck();
}

void GatedTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Recheck();
}

void GatedTimer::Recheck() { timer_->SetEnabled(enabled_ && hasWork_()); }

void GatedTimer::Fire() { timer_->Fire(); }

bool GatedTimer::Waking() const { return timer_->Enabled(); }
