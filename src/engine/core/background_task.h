#pragma once
// One piece of work handed to a thread of its own where the build has
// threads, and done at once on the calling thread where it has none (the
// browser build without them): the result is the same, only which frame
// pays for it differs. The work must own everything it touches (copies, or
// data nothing changes until it is taken).
#include <chrono>
#include <future>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/worker_threads.h"

namespace engine {

template <class T>
class BackgroundTask {
  public:
    BackgroundTask() = default;
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;
    ~BackgroundTask() { Drop(); }

    // Starts `work` (a callable returning T), dropping any earlier result.
    template <class F>
    void Start(F&& work) {
        Drop();
        if (WorkerThreadsAvailable()) {
            try {
                future_ = std::async(std::launch::async, std::forward<F>(work));
                return;
            } catch (const std::system_error&) {
                // No thread to be had: done here instead.
            }
        }
        done_.emplace(work());
    }
    // Started and not taken yet.
    bool Pending() const { return future_.valid() || done_.has_value(); }
    // Finished, so that Take would not wait.
    bool Ready() const {
        if (done_) return true;
        return future_.valid() &&
               future_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    // The result, waiting for it if it is not finished; once per Start.
    T Take() {
        if (future_.valid()) return future_.get();
        T result = std::move(*done_);
        done_.reset();
        return result;
    }
    // Forgets the work (waiting for a running one to end) and its result.
    void Drop() {
        if (future_.valid()) future_.wait();
        future_ = {};
        done_.reset();
    }

  private:
    std::future<T> future_;
    std::optional<T> done_;
};

}  // namespace engine
