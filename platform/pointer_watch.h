#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QTimer>

#include <functional>
#include <memory>

class QWidget;

// Runs a handler whenever the pointer's place relative to the program's
// windows may have changed, and only then: when the pointer moves, and when
// the program moves, resizes, shows or hides a watched window, or the pointer
// enters or leaves one. Bursts are coalesced to at most one run per 10 ms.
// Pointer motion comes from the X server's XInput 2 motion events, selected
// on the root window through a connection of our own, so the toolkit's event
// handling is untouched.
// Where that is not available (another platform, an X server without
// XInput 2) the handler runs every 10 ms instead.
class PointerWatch : public QObject {
public:
    static constexpr int kMinPeriodMs = 10;

    explicit PointerWatch(QObject* parent = nullptr);
    ~PointerWatch() override;

    std::function<void()> OnChange;

    // Runs OnChange after the program moves, resizes, shows or hides window.
    void WatchWindow(QWidget* window);

    // Off: OnChange does not run at all.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // True while pointer motion arrives as events, false while polling.
    bool EventDriven() const { return motion_ != nullptr; }

    // The pointer's position in screen pixels. Where motion arrives as
    // events, a position that no event has changed since is not asked again.
    QPoint CursorPos();

    // Asks for a run of OnChange, within 10 ms of the last one.
    void Request();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class MotionConnection;
    void Readable();
    void Run();
    void UsePolling();

    std::unique_ptr<MotionConnection> motion_;
    QTimer due_;  // the next run, or the next look at a paused connection
    QElapsedTimer lastRun_;
    bool enabled_ = true;
    bool pending_ = false;     // a window changed: run at the next chance
    bool motionSeen_ = false;  // motion read, not yet handled by a run
    bool paused_ = false;      // the connection's events are read by the runs
};
