#include "engine/core/frame_parts.h"

#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Parts are counted on the thread that turned them on (the main thread);
// loads that run on workers are left out.
std::atomic<bool> enabled{false};
std::thread::id owner;
std::vector<std::pair<const char*, double>> parts;

}  // namespace

FramePart::FramePart(const char* name) : name_(name) {
    if (enabled.load(std::memory_order_relaxed) && std::this_thread::get_id() == owner)
        start_ = ThreadCpuMilliseconds();
}

FramePart::~FramePart() {
    if (start_ < 0.0) return;
    const double spent = ThreadCpuMilliseconds() - start_;
    for (auto& [name, ms] : parts)
        if (name == name_ || std::strcmp(name, name_) == 0) {
            ms += spent;
            return;
        }
    parts.emplace_back(name_, spent);
}

bool FramePart::Enabled() {
    return enabled.load(std::memory_order_relaxed);
}

void FramePart::SetEnabled(bool on) {
    owner = std::this_thread::get_id();
    parts.clear();
    enabled.store(on, std::memory_order_relaxed);
}

std::string FramePart::TakeFrameParts() {
    std::string out;
    char item[96];
    for (const auto& [name, ms] : parts) {
        std::snprintf(item, sizeof(item), " %s %.2f", name, ms);
        out += item;
    }
    parts.clear();
    return out;
}

double ThreadCpuMilliseconds() {
#if defined(CLOCK_THREAD_CPUTIME_ID) && !defined(__EMSCRIPTEN__)
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) == 0)
        return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
#endif
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace engine
