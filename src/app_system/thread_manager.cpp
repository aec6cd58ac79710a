#include "app_system/thread_manager.h"

#include <algorithm>
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/worker_threads.h"
#include "engine/log/log.h"

namespace app_system {
namespace {

// Enough pool threads for the default cap of 8 workers to run side by side;
// work above the pool's size waits inside the pool.
constexpr unsigned MIN_POOL_THREADS = 8;

// Callers blocked on the cap wait here until a worker ends or the cap rises.
struct SlotGate {
    std::mutex lock;
    std::condition_variable freed;
};

SlotGate& Gate() {
    static SlotGate gate;
    return gate;
}

boost::asio::thread_pool& Pool() {
    // Destroyed at exit: waits for running work, drops work not yet started.
    static boost::asio::thread_pool pool(
        std::max(MIN_POOL_THREADS, std::thread::hardware_concurrency()));
    return pool;
}

}  // namespace

std::atomic<int> ThreadManager::currentThreadCount{0};

ThreadManager::ThreadManager() : safeFuncQueue(std::make_shared<SafeFuncQueue>()) {}

ThreadManager::~ThreadManager() = default;

void ThreadManager::SetMaxThreadCount(int value) {
    if (value < 1) {
        engine::Log::Warning("ThreadManager.MaxThreadCount below 1 raised to 1: " +
                             std::to_string(value));
        value = 1;
    }
    {
        std::lock_guard<std::mutex> guard(Gate().lock);
        maxThreadCount.store(value, std::memory_order_relaxed);
    }
    // A higher cap lets blocked callers on.
    Gate().freed.notify_all();
}

void ThreadManager::RunAsync(Action threadFunc) {
    if (!engine::WorkerThreadsAvailable()) {
        // No threads in this build or page: the work runs here, at once, and
        // its failure is dropped as a worker's would be.
        try {
            threadFunc();
        } catch (...) {
        }
        return;
    }
    // Test and take a slot under one lock, so that callers on several threads
    // cannot push the count past the cap between the two. (The gate is made
    // before the pool, so it outlives the pool's last worker at exit.)
    SlotGate& gate = Gate();
    {
        std::unique_lock<std::mutex> guard(gate.lock);
        gate.freed.wait(guard, [this] {
            return currentThreadCount.load() < maxThreadCount.load(std::memory_order_relaxed);
        });
        currentThreadCount.fetch_add(1);
    }
    boost::asio::post(Pool(), [threadFunc = std::move(threadFunc)]() {
        try {
            threadFunc();
        } catch (...) {
            // Worker failures are dropped by design; the slot is still freed.
        }
        SlotGate& gate = Gate();
        {
            std::lock_guard<std::mutex> guard(gate.lock);
            currentThreadCount.fetch_sub(1);
        }
        gate.freed.notify_all();
    });
}

void ThreadManager::Run(Action threadFunc, Action onCompleteListener) {
    RunAsync([threadFunc = std::move(threadFunc),
              onCompleteListener = std::move(onCompleteListener), queue = safeFuncQueue]() mutable {
        threadFunc();
        std::lock_guard<std::mutex> guard(queue->lock);
        queue->actions.push_back(std::move(onCompleteListener));
    });
}

void ThreadManager::RunOnMainThread(Action safeFunc) {
    std::lock_guard<std::mutex> guard(safeFuncQueue->lock);
    safeFuncQueue->actions.push_back(std::move(safeFunc));
}

void ThreadManager::Update() {
    std::vector<Action> previous;  // the last batch, destroyed outside the lock
    {
        std::lock_guard<std::mutex> guard(safeFuncQueue->lock);
        if (safeFuncQueue->actions.empty()) return;
        previous.swap(safeFuncWorks);
        safeFuncWorks.swap(safeFuncQueue->actions);
    }
    previous.clear();
    try {
        for (const Action& action : safeFuncWorks) action();
    } catch (const std::exception& e) {
        engine::Log::Exception(e.what());
    } catch (...) {
        engine::Log::Exception("ThreadManager: unknown exception in a main-thread action");
    }
}

}  // namespace app_system
