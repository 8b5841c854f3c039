/*
 * After every change, Restart decides how the timer runs. It runs on its own QTimer, whose
 * timeouts call Fire, or for intervals up to FloorTick::kPeriodMs it joins the shared FloorTick. A
 * disabled timer, or one with a zero or negative interval, runs on neither.
 */
#include "platform/timer.h"

#include "platform/floor_tick.h"
#include "platform/handler.h"

TTimer::TTimer(QObject* parent, int interval, bool enabled)
    : QObject(parent), interval_(interval), enabled_(enabled) {
    connect(&timer_, &QTimer::timeout, this, &TTimer::Fire);
    Restart();
}

TTimer::~TTimer() {
    FloorTick::Instance().Leave(this);
    CloseErrorBoxFor(this);
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;  // re-enabling a running timer must not restart its period
    enabled_ = enabled;
    Restart();
}

void TTimer::SetInterval(int interval) {
    if (interval == interval_)
        return;
    interval_ = interval;
    Restart();
}

void TTimer::Fire() {
    if (!OnTimer)
        return;
    // firing_ is restored to its outer value rather than cleared, so a nested Fire inside OnTimer
    // leaves it true for the outer run.
    const bool outer = firing_;
    firing_ = true;
    RunGuardedFor(this, OnTimer);
    firing_ = outer;
}

void TTimer::Restart() {
    timer_.stop();
    FloorTick& floor = FloorTick::Instance();
    floor.Leave(this);
    if (!enabled_ || interval_ <= 0)
        return;
    if (interval_ <= FloorTick::kPeriodMs)
        floor.Join(this);
    else
        timer_.start(interval_);
}
