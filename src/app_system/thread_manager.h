#pragma once
// Runs actions on pool threads under a cap on how many are queued or running at
// once, and carries work back to the main thread: any thread may queue an
// action for the main thread, and Update runs the queued actions once a frame.
// One live instance, reached through ComponentSingleton<ThreadManager>::Instance().
// Where threads are unavailable (engine::WorkerThreadsAvailable: a browser page
// that is not cross-origin isolated) the work runs on the calling thread;
// completions still reach the main thread at the next Update.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "app_system/component_singleton.h"

namespace app_system {

class ThreadManager : public ComponentSingleton<ThreadManager> {
  public:
    using Action = std::function<void()>;

    ThreadManager();
    ~ThreadManager() override;

    // Cap on workers queued or running. A cap below 1 would block every
    // RunAsync for ever, so it is raised to 1 with a warning.
    int MaxThreadCount() const { return maxThreadCount.load(std::memory_order_relaxed); }
    void SetMaxThreadCount(int value);

    // Runs threadFunc on a pool thread; blocks the caller while the cap is
    // reached. An exception thrown by threadFunc is dropped.
    void RunAsync(Action threadFunc);
    // Runs threadFunc on a pool thread, then onCompleteListener on the main
    // thread at a later Update. If threadFunc throws, onCompleteListener never runs.
    void Run(Action threadFunc, Action onCompleteListener);
    // Queues safeFunc for the main thread. Callable from any thread.
    void RunOnMainThread(Action safeFunc);

    // The per-frame drain, on the main thread: runs, in queue order, the
    // actions queued before this call. Actions queued meanwhile (also by the
    // batch itself) wait for the next call. An action that throws ends this
    // batch: the exception goes to the error log and the rest of the batch is dropped.
    void Update() override;

    // Workers queued or running in the whole process.
    static int CurrentThreadCount() { return currentThreadCount.load(); }

  private:
    // Shared with the work items of Run, so a completion that finishes after
    // this manager is gone has somewhere harmless to go.
    struct SafeFuncQueue {
        std::mutex lock;
        std::vector<Action> actions;
    };

    static std::atomic<int> currentThreadCount;

    std::atomic<int> maxThreadCount{8};
    std::shared_ptr<SafeFuncQueue> safeFuncQueue;
    std::vector<Action> safeFuncWorks;  // main thread only
};

}  // namespace app_system
