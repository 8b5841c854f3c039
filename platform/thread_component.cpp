#include "platform/thread_component.h"

#if defined(__linux__)
#include <pthread.h>
#endif

TIdThreadComponent::TIdThreadComponent(QObject* parent, QString threadName)
    : QObject(parent), threadName_(std::move(threadName)) {}

TIdThreadComponent::~TIdThreadComponent() {
    Stop();
    WaitFor();
}

void TIdThreadComponent::Start() {
    std::lock_guard lock(mutex_);
    if (active_)
        return;
    if (thread_.joinable())
        thread_.join();  // the previous run has ended; reap its thread
    active_ = true;
    terminated_ = false;
    thread_ = std::thread(&TIdThreadComponent::Run, this);
}

void TIdThreadComponent::Stop() { terminated_ = true; }

void TIdThreadComponent::WaitFor() {
    std::lock_guard lock(mutex_);
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

void TIdThreadComponent::Run() {
#if defined(__linux__)
    if (!threadName_.isEmpty())
        pthread_setname_np(pthread_self(), threadName_.left(15).toLocal8Bit().constData());
#endif
    // The work catches its own failures; whatever still escapes must not end
    // the process, and no window may be touched from this thread to report it.
    try {
        if (OnRun)
            OnRun();
    } catch (...) {
    }
    try {
        if (OnAfterRun)
            OnAfterRun();
    } catch (...) {
    }
    active_ = false;
}
