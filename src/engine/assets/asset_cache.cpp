#include "engine/assets/asset_cache.h"

namespace engine {

AssetCache& AssetCache::Shared() {
    static AssetCache cache;
    return cache;
}

std::string AssetCache::Key(std::type_index type, std::string_view path) {
    std::string key(type.name());
    key += '\n';
    key += path;
    return key;
}

std::shared_ptr<void> AssetCache::FindEntry(std::type_index type, std::string_view path) {
    auto it = index_.find(Key(type, path));
    if (it == index_.end()) {
        ++stats_.misses;
        return nullptr;
    }
    ++stats_.hits;
    entries_.splice(entries_.begin(), entries_, it->second);
    return it->second->asset;
}

void AssetCache::InsertEntry(std::type_index type, std::string_view path,
                             std::shared_ptr<void> asset,
                             std::function<size_t(const void*)> bytes) {
    if (!asset) return;
    std::string key = Key(type, path);
    if (auto it = index_.find(key); it != index_.end()) {
        entries_.erase(it->second);
        index_.erase(it);
    }
    entries_.push_front({type, std::string(path), std::move(asset), std::move(bytes)});
    index_.emplace(std::move(key), entries_.begin());
    Trim();
}

void AssetCache::SetBudget(size_t bytes) {
    budget_ = bytes;
    Trim();
}

size_t AssetCache::Bytes() const {
    size_t total = 0;
    for (const Entry& e : entries_) total += e.bytes(e.asset.get());
    return total;
}

void AssetCache::Trim() {
    size_t total = Bytes();
    // From the least recently used end; entries held elsewhere stay.
    for (auto it = entries_.end(); total > budget_ && it != entries_.begin();) {
        --it;
        if (it->asset.use_count() > 1) continue;
        total -= std::min(total, it->bytes(it->asset.get()));
        index_.erase(Key(it->type, it->path));
        it = entries_.erase(it);
        ++stats_.evictions;
    }
}

void AssetCache::Clear() {
    index_.clear();
    entries_.clear();
}

}  // namespace engine
