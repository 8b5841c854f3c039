/*
 * Tests TIdThreadComponent, which runs OnRun and then OnAfterRun once per Start on a worker thread
 * named by its constructor. It ignores Start while a run is going, and waits for the run both in
 * WaitFor and in its destructor. Gate lets a test hold the worker inside OnRun while it checks the
 * component from the main thread.
 */
#include "platform/thread_component.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>

namespace {
// Holds the worker inside OnRun until released.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    void Wait() {
        std::unique_lock lock(mutex);
        // The predicate guards against spurious wake-ups and against Open having run before Wait.
        changed.wait(lock, [this] { return open; });
    }
    void Open() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        changed.notify_all();
    }
};
}  // namespace

TEST(ThreadComponent, RunsRunThenAfterRunOnANamedWorkerThread) {
    TIdThreadComponent component(nullptr, QStringLiteral("update"));
    std::vector<std::string> events;
    std::thread::id worker;
    component.OnRun = [&] {
        // Linux thread names hold at most 15 characters plus the terminator, hence 16 bytes.
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        events.push_back(std::string("run:") + name);
        worker = std::this_thread::get_id();
    };
    component.OnAfterRun = [&] { events.push_back("after"); };

    component.Start();
    component.WaitFor();

    EXPECT_EQ(events, (std::vector<std::string>{"run:update", "after"}));
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_FALSE(component.Active());
}

TEST(ThreadComponent, StartDuringARunDoesNothingAndALaterStartRunsAgain) {
    TIdThreadComponent component;
    Gate gate;
    std::atomic<int> runs{0};
    component.OnRun = [&] {
        ++runs;
        gate.Wait();
    };

    component.Start();
    // The second Start comes while the first run is held at the gate, so it starts nothing.
    component.Start();
    EXPECT_TRUE(component.Active());
    gate.Open();
    component.WaitFor();
    EXPECT_EQ(runs, 1);

    component.Start();
    component.WaitFor();
    EXPECT_EQ(runs, 2);
}

TEST(ThreadComponent, DestructionWaitsForTheRunAndAFailingRunStillEnds) {
    std::atomic<bool> afterRun{false};
    {
        TIdThreadComponent component;
        component.OnRun = [] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // OnAfterRun must still run after the throw, and the destructor must not return before
            // it does.
            throw std::runtime_error("network down");
        };
        component.OnAfterRun = [&] { afterRun = true; };
        component.Start();
    }
    EXPECT_TRUE(afterRun);
}
