#include "platform/timer.h"

#include "platform/handler.h"

#include <algorithm>

namespace {
// The fastest rate the stored packs were made for.
constexpr int kMinimumInterval = 10;
}

TTimer::TTimer(QObject* parent, int interval, bool enabled)
    : QObject(parent), interval_(interval), enabled_(enabled) {
    connect(&timer_, &QTimer::timeout, this, &TTimer::Fire);
    Restart();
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
    if (OnTimer)
        RunGuarded(OnTimer);
}

void TTimer::Restart() {
    timer_.stop();
    if (enabled_ && interval_ > 0)
        timer_.start(std::max(interval_, kMinimumInterval));
}
