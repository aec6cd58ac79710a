#pragma once
// Loaded assets kept alive across copies and scene loads: decoded pictures,
// meshes and the like stay in memory after the last user lets go, so loading
// them again costs nothing. The cache keeps to a memory budget: whenever
// something is added and the total is over budget, the least recently used
// entries that nothing else holds any more are freed until it fits again. An
// entry that is still in use is never freed (it stays counted).
//
//   if (auto t = AssetCache::Shared().Find<Texture2D>(path)) return t;
//   auto t = ...load...;
//   AssetCache::Shared().Insert(path, t, [](const Texture2D& x) { return x.MemoryBytes(); });
//
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace engine {

class AssetCache {
  public:
    // Room for the pictures and meshes of the scene on screen and of one or
    // two before it; all the game's pictures with their GPU copies come to
    // about 45 MB, so a larger budget would bound nothing.
    static constexpr size_t DEFAULT_BUDGET_BYTES = size_t{32} << 20;
    static constexpr size_t MIN_BUDGET_BYTES = size_t{16} << 20;

    // The budget for a device with `deviceBytes` of memory (0: unknown): a
    // sixty-fourth of it, between MIN_BUDGET_BYTES and DEFAULT_BUDGET_BYTES,
    // so a 1 GB phone keeps 16 MB and one of 2 GB or more the full budget.
    static size_t BudgetForDevice(uint64_t deviceBytes);
    // This device's memory as far as it tells (/proc/meminfo; the browser's
    // navigator.deviceMemory, which it rounds and caps at 8 GB); 0 if unknown.
    static uint64_t DeviceMemoryBytes();

    // The cache the asset loaders share, its budget sized for the device.
    static AssetCache& Shared();

    AssetCache() = default;
    AssetCache(const AssetCache&) = delete;
    AssetCache& operator=(const AssetCache&) = delete;

    // The asset of type T stored under `path` (marked as just used), or null.
    template <class T>
    std::shared_ptr<T> Find(std::string_view path) {
        return std::static_pointer_cast<T>(FindEntry(typeid(T), path));
    }
    // Stores `asset` under `path`; `bytes` tells its current memory size
    // (asked again whenever the cache weighs its entries). Frees what the
    // budget needs freed.
    template <class T>
    void Insert(std::string_view path, std::shared_ptr<T> asset,
                std::function<size_t(const T&)> bytes) {
        InsertEntry(typeid(T), path, std::move(asset), [bytes = std::move(bytes)](const void* p) {
            return bytes(*static_cast<const T*>(p));
        });
    }

    size_t Budget() const { return budget_; }
    // Takes effect at once: entries past a smaller budget are freed.
    void SetBudget(size_t bytes);
    // The memory size of every entry, in use or not.
    size_t Bytes() const;
    size_t Count() const { return entries_.size(); }
    // Frees least recently used entries nothing else holds until the total
    // fits the budget.
    void Trim();
    // Forgets every entry (users keep theirs).
    void Clear();

    struct Stats {
        uint64_t hits = 0;
        uint64_t misses = 0;  // lookups that found nothing (the asset was loaded)
        uint64_t evictions = 0;
    };
    const Stats& GetStats() const { return stats_; }

  private:
    struct Entry {
        std::type_index type;
        std::string path;
        std::shared_ptr<void> asset;
        std::function<size_t(const void*)> bytes;
    };
    using Order = std::list<Entry>;  // most recently used first

    std::shared_ptr<void> FindEntry(std::type_index type, std::string_view path);
    void InsertEntry(std::type_index type, std::string_view path, std::shared_ptr<void> asset,
                     std::function<size_t(const void*)> bytes);
    static std::string Key(std::type_index type, std::string_view path);

    Order entries_;
    std::unordered_map<std::string, Order::iterator> index_;
    size_t budget_ = DEFAULT_BUDGET_BYTES;
    Stats stats_;
};

}  // namespace engine
