#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

// A window's timer. Setting Enabled to the value it has changes nothing and
// never restarts the period; the interval is held at 10 ms or more.
// Timers at that floor tick together on one shared wake-up (FloorTick): the
// first tick comes at the next shared tick after enabling, later ones every
// 10 ms. Longer intervals keep a period of their own.
// OnTimer runs as a guarded event handler (see platform/handler.h) whose
// error box neither blocks nor is modal: the timer keeps firing while it is
// open, the other windows stay usable, and a repeated error opens no second
// box until it is closed. The box goes with its timer.
class TTimer : public QObject {
    Q_OBJECT
public:
    explicit TTimer(QObject* parent = nullptr, int interval = 1000, bool enabled = true);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    int Interval() const { return interval_; }
    void SetInterval(int interval);

    std::function<void()> OnTimer;

    // Runs OnTimer once as if the timer had fired (tests, and callers that
    // must run a step now).
    void Fire();
    // True while OnTimer runs, also inside a modal box that it opened.
    bool Firing() const { return firing_; }

private:
    void Restart();

    QTimer timer_;
    int interval_;
    bool enabled_;
    bool firing_ = false;
};
