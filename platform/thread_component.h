#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

// A worker thread that runs its work once per start: OnRun, then OnAfterRun,
// on a thread of its own. Start() does nothing while a run is in progress.
// Destroying the component stops it (Terminated() turns true, which the work
// watches to end early) and waits for a run in progress to end.
class TIdThreadComponent : public QObject {
    Q_OBJECT
public:
    explicit TIdThreadComponent(QObject* parent = nullptr, QString threadName = QString());
    ~TIdThreadComponent() override;

    std::function<void()> OnRun;
    std::function<void()> OnAfterRun;

    void Start();
    // Marks the component stopped; a run in progress that watches
    // Terminated() ends early, any other when its work is done.
    void Stop();
    // True from Start() until the run and the after-run event have returned.
    bool Active() const { return active_; }
    bool Terminated() const { return terminated_; }
    // Waits until a run in progress has ended.
    void WaitFor();

    const QString& ThreadName() const { return threadName_; }

private:
    void Run();

    QString threadName_;
    std::mutex mutex_;
    std::thread thread_;
    std::atomic<bool> active_{false};
    std::atomic<bool> terminated_{false};
};
