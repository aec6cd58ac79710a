#include "engine/audio/audio_clip_cache.h"

namespace engine {

AudioClipCache& AudioClipCache::Shared() {
    static AudioClipCache cache;
    return cache;
}

std::shared_ptr<AudioClip> AudioClipCache::Get(std::string_view assetPath) {
    std::string key(assetPath);
    {
        std::lock_guard lock(mutex_);
        if (auto it = entries_.find(key); it != entries_.end()) {
            order_.splice(order_.begin(), order_, it->second.place);
            TrimLocked();
            return it->second.clip;
        }
    }
    auto clip = AudioClip::FromAsset(key);
    if (!clip) return nullptr;
    std::lock_guard lock(mutex_);
    // Another thread may have made it meanwhile; keep one.
    if (auto it = entries_.find(key); it != entries_.end()) return it->second.clip;
    order_.push_front(key);
    entries_.emplace(std::move(key), Entry{clip, order_.begin()});
    TrimLocked();
    return clip;
}

void AudioClipCache::SetBudget(size_t bytes) {
    std::lock_guard lock(mutex_);
    budget_ = bytes;
    TrimLocked();
}

size_t AudioClipCache::Count() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

size_t AudioClipCache::MemoryBytes() const {
    std::lock_guard lock(mutex_);
    size_t bytes = 0;
    for (const auto& [path, entry] : entries_) bytes += entry.clip->MemoryBytes();
    return bytes;
}

void AudioClipCache::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    order_.clear();
}

void AudioClipCache::TrimLocked() {
    size_t bytes = 0;
    for (const auto& [path, entry] : entries_) bytes += entry.clip->MemoryBytes();
    // Oldest first; the newest entry (the one just asked for) always stays.
    for (auto it = order_.end(); bytes > budget_ && it != order_.begin();) {
        --it;
        if (it == order_.begin()) break;
        auto found = entries_.find(*it);
        if (found->second.clip.use_count() > 1) continue;  // still in use
        bytes -= found->second.clip->MemoryBytes();
        entries_.erase(found);
        it = order_.erase(it);
    }
}

}  // namespace engine
