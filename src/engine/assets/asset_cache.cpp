#include "engine/assets/asset_cache.h"

#include <algorithm>
#include <fstream>
#include <string>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {

#if defined(__EMSCRIPTEN__)
// Gigabytes, 0 where the browser does not say (navigator.deviceMemory is
// missing in some browsers).
// The formatter would split the JavaScript's ===.
// clang-format off
EM_JS(double, washday_device_memory_gb, (), {
    return (typeof navigator === 'object' && navigator.deviceMemory) || 0;
});
// clang-format on
#endif

uint64_t AssetCache::DeviceMemoryBytes() {
#if defined(__EMSCRIPTEN__)
    return static_cast<uint64_t>(washday_device_memory_gb() * double(uint64_t{1} << 30));
#else
    std::ifstream in("/proc/meminfo");
    std::string key;
    uint64_t kb = 0;
    while (in >> key >> kb) {
        if (key == "MemTotal:") return kb * 1024;
        in.ignore(256, '\n');
    }
    return 0;
#endif
}

size_t AssetCache::BudgetForDevice(uint64_t deviceBytes) {
    if (deviceBytes == 0) return DEFAULT_BUDGET_BYTES;
    return static_cast<size_t>(
        std::clamp<uint64_t>(deviceBytes / 64, MIN_BUDGET_BYTES, DEFAULT_BUDGET_BYTES));
}

AssetCache& AssetCache::Shared() {
    static AssetCache cache;
    static const bool sized = [] {
        cache.budget_ = BudgetForDevice(DeviceMemoryBytes());
        return true;
    }();
    (void)sized;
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
