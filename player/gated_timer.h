#pragma once

#include <QObject>

#include <functional>

class TTimer;

// A timer whose ticks have something to do only while a condition holds. It
// is on or off like any timer, but it wakes the program only while it is on
// and the condition holds: call Recheck() whenever the condition may have
// changed. What its handler does is unchanged, since a tick while the
// condition fails would do nothing.
class GatedTimer : public QObject {
public:
    GatedTimer(QObject* parent, int interval, bool enabled, std::function<bool()> hasWork);

    bool Enabled() const { return enabled_; }
    // Setting the value it has changes nothing and does not restart the period.
    void SetEnabled(bool enabled);
    void Recheck();

    std::function<void()> OnTimer;
    // Runs OnTimer once as if the timer had fired.
    void Fire();
    // Whether the timer wakes the program now.
    bool Waking() const;

private:
    TTimer* timer_;
    bool enabled_;
    std::function<bool()> hasWork_;
};
