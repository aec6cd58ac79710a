#pragma once
// The clips of the asset store, by asset path, kept across scene loads: a
// sound decoded once is not decoded again when the next scene (or the next
// visit of a mini-game) plays it. The cache holds its clips strongly up to a
// memory budget; past it, the clips used longest ago that nothing else holds
// are dropped (a clip in use is never dropped, so the budget is a target).
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioClipCache {
  public:
    static constexpr size_t DEFAULT_BUDGET_BYTES = 32u << 20;

    explicit AudioClipCache(size_t budgetBytes = DEFAULT_BUDGET_BYTES) : budget_(budgetBytes) {}

    // The process's cache, behind AudioClip::Load.
    static AudioClipCache& Shared();

    // The clip of `assetPath`: the cached one, or a new lazy clip (nothing, and
    // a warning, when the asset does not exist).
    std::shared_ptr<AudioClip> Get(std::string_view assetPath);

    size_t Budget() const { return budget_; }
    void SetBudget(size_t bytes);
    size_t Count() const;
    size_t MemoryBytes() const;  // of the loaded clips it holds
    // Drops every clip (sounds that play keep theirs).
    void Clear();

  private:
    using Order = std::list<std::string>;  // most recently used first
    struct Entry {
        std::shared_ptr<AudioClip> clip;
        Order::iterator place;
    };
    void TrimLocked();

    mutable std::mutex mutex_;
    size_t budget_;
    Order order_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace engine
