#pragma once
// A single-producer, single-consumer ring of interleaved float frames: the
// main thread writes mixed audio, the device's audio thread reads it. No
// locks; each side owns one index and publishes it with release ordering.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <vector>

namespace engine {

class SampleRing {
  public:
    // Holds up to `capacityFrames` frames (rounded up to a power of two).
    SampleRing(size_t capacityFrames, int channels) : channels_(channels) {
        size_t cap = 1;
        while (cap < capacityFrames) cap <<= 1;
        capacity_ = cap;
        data_.assign(cap * static_cast<size_t>(channels), 0.0f);
    }

    size_t Capacity() const { return capacity_; }
    int Channels() const { return channels_; }
    // Frames waiting to be read. Exact on either side for its own purposes:
    // the writer may see fewer free frames, the reader fewer waiting ones.
    size_t Size() const {
        return write_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire);
    }

    // Producer side. Returns the number of frames written (less when full).
    size_t Write(const float* frames, size_t count) {
        const size_t w = write_.load(std::memory_order_relaxed);
        const size_t r = read_.load(std::memory_order_acquire);
        count = std::min(count, capacity_ - (w - r));
        if (count == 0) return 0;
        CopyIn(frames, count, w);
        write_.store(w + count, std::memory_order_release);
        return count;
    }

    // Consumer side. Returns the number of frames read (less when empty).
    size_t Read(float* frames, size_t count) {
        const size_t r = read_.load(std::memory_order_relaxed);
        const size_t w = write_.load(std::memory_order_acquire);
        count = std::min(count, w - r);
        if (count == 0) return 0;
        CopyOut(frames, count, r);
        read_.store(r + count, std::memory_order_release);
        return count;
    }

  private:
    void CopyIn(const float* src, size_t count, size_t at) {
        const size_t ch = static_cast<size_t>(channels_);
        const size_t start = at & (capacity_ - 1);
        const size_t first = std::min(count, capacity_ - start);
        std::memcpy(data_.data() + start * ch, src, first * ch * sizeof(float));
        std::memcpy(data_.data(), src + first * ch, (count - first) * ch * sizeof(float));
    }
    void CopyOut(float* dst, size_t count, size_t at) const {
        const size_t ch = static_cast<size_t>(channels_);
        const size_t start = at & (capacity_ - 1);
        const size_t first = std::min(count, capacity_ - start);
        std::memcpy(dst, data_.data() + start * ch, first * ch * sizeof(float));
        std::memcpy(dst + first * ch, data_.data(), (count - first) * ch * sizeof(float));
    }

    int channels_;
    size_t capacity_;
    std::vector<float> data_;
    // Monotonic frame counters; their difference is the fill level.
    alignas(64) std::atomic<size_t> write_{0};
    alignas(64) std::atomic<size_t> read_{0};
};

}  // namespace engine
