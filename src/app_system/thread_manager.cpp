#include "app_system/thread_manager.h"

#include <algorithm>
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <chrono>
#include <exception>
#include <string>
#include <thread>

#include "engine/core/worker_threads.h"
#include "engine/log/log.h"

namespace app_system {
namespace {

// Enough pool threads for the default cap of 8 workers to run side by side;
// work above the pool's size waits inside the pool.
constexpr unsigned MIN_POOL_THREADS = 8;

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
    maxThreadCount.store(value, std::memory_order_relaxed);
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
    // Test and take a slot in one compare-and-swap, so that callers on several
    // threads cannot push the count past the cap between the two.
    int current = currentThreadCount.load();
    for (;;) {
        if (current >= maxThreadCount.load(std::memory_order_relaxed)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            current = currentThreadCount.load();
            continue;
        }
        if (currentThreadCount.compare_exchange_weak(current, current + 1)) break;
    }
    boost::asio::post(Pool(), [threadFunc = std::move(threadFunc)]() {
        try {
            threadFunc();
        } catch (...) {
            // Worker failures are dropped by design; the slot is still freed.
        }
        currentThreadCount.fetch_sub(1);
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
