#include "engine/render/picture_decoder.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/frame_parts.h"
#include "engine/core/worker_threads.h"

namespace engine {

struct PictureJob::State {
    std::filesystem::path file;
    std::mutex mutex;
    std::condition_variable finished;
    bool claimed = false;  // a thread has started on it
    bool done = false;
    DecodedPicture result;

    // Runs the decode unless another thread has claimed it.
    void RunIfUnclaimed() {
        {
            std::lock_guard lock(mutex);
            if (claimed) return;
            claimed = true;
        }
        DecodedPicture r = DecodePicture(file, true);
        {
            std::lock_guard lock(mutex);
            result = std::move(r);
            done = true;
        }
        finished.notify_all();
    }
};

namespace {

class DecodeThreads {
  public:
    DecodeThreads() {
        const unsigned count = std::clamp(std::thread::hardware_concurrency() / 4, 1u, 4u);
        for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this] { Run(); });
    }
    ~DecodeThreads() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
    }
    void Post(std::shared_ptr<PictureJob::State> job) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

  private:
    void Run() {
#if defined(__linux__)
        // Below the main thread: a frame never waits for the CPU a decode holds.
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
        for (;;) {
            std::shared_ptr<PictureJob::State> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_) return;  // jobs left behind are decoded by whoever takes them
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            job->RunIfUnclaimed();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<PictureJob::State>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// Decodes waiting for their turn on the main thread (builds without threads).
std::deque<std::weak_ptr<PictureJob::State>>& MainThreadQueue() {
    static std::deque<std::weak_ptr<PictureJob::State>> queue;
    return queue;
}

}  // namespace

void PictureJob::DecodeQueued(double budgetMs) {
    FramePart part("picture decode");
    auto& queue = MainThreadQueue();
    const auto start = std::chrono::steady_clock::now();
    double spent = 0;
    double longest = 0;  // the longest decode so far this frame
    while (!queue.empty()) {
        // The next one would likely end past the budget: it waits a frame.
        if (spent > 0 && spent + longest > budgetMs) break;
        std::shared_ptr<State> job = queue.front().lock();
        queue.pop_front();
        if (!job) continue;  // its texture is gone
        job->RunIfUnclaimed();
        const double now =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        longest = std::max(longest, now - spent);
        spent = now;
    }
}

DecodedPicture DecodePicture(const std::filesystem::path& file, bool withMipChain) {
    DecodedPicture out;
    out.image = Image::LoadFile(file);
    if (out.image && withMipChain) {
        const Image* level = &*out.image;
        while (level->Width() > 1 || level->Height() > 1) {
            out.mipChain.push_back(level->HalfSize());
            level = &out.mipChain.back();
        }
    }
    return out;
}

std::shared_ptr<PictureJob> PictureJob::Start(std::filesystem::path file) {
    auto state = std::make_shared<State>();
    state->file = std::move(file);
    if (WorkerThreadsAvailable()) {
        static DecodeThreads threads;
        threads.Post(state);
    } else {
        MainThreadQueue().push_back(state);
    }
    return std::make_shared<PictureJob>(std::move(state));
}

bool PictureJob::IsDone() const {
    std::lock_guard lock(state_->mutex);
    return state_->done;
}

DecodedPicture PictureJob::Take() {
    state_->RunIfUnclaimed();
    std::unique_lock lock(state_->mutex);
    state_->finished.wait(lock, [this] { return state_->done; });
    return std::move(state_->result);
}

}  // namespace engine
