#include "engine/platform/memory_report.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/assets/asset_cache.h"
#include "engine/render/font.h"
#include "engine/render/texture.h"

namespace engine {

namespace {
// The value in kB after `key` in a /proc file of "Key:  N kB" lines.
size_t ProcKilobytes(const char* file, const std::string& key) {
    std::ifstream in(file);
    std::string name;
    size_t kb = 0;
    while (in >> name) {
        if (name == key && in >> kb) return kb * 1024;
        in.ignore(4096, '\n');
    }
    return 0;
}
}  // namespace

MemoryFigures MeasureMemory() {
    MemoryFigures f;
    f.residentBytes = ProcKilobytes("/proc/self/smaps_rollup", "Rss:");
    f.anonymousBytes = ProcKilobytes("/proc/self/smaps_rollup", "Anonymous:");
    f.peakResidentBytes = ProcKilobytes("/proc/self/status", "VmHWM:");
#if defined(__GLIBC__)
    f.heapFreeBytes = mallinfo2().fordblks;
#endif
    AssetCache& cache = AssetCache::Shared();
    f.assetCacheBytes = cache.Bytes();
    f.assetCacheCount = cache.Count();
    f.textureGpuBytes = Texture::AllGpuBytes();
    if (const auto& font = Font::Default()) f.fontAtlasSide = font->Atlas()->Width();
    return f;
}

std::string MemoryLine(const std::string& scene, const MemoryFigures& f) {
    auto mb = [](size_t bytes) { return double(bytes) / double(1 << 20); };
    char line[320];
    std::snprintf(line, sizeof line,
                  "memory: scene %s rss %.1f MB, peak %.1f MB, anon %.1f MB, heap free %.1f MB, "
                  "cache %.1f MB (%zu), textures %.1f MB, font atlas %d",
                  scene.c_str(), mb(f.residentBytes), mb(f.peakResidentBytes), mb(f.anonymousBytes),
                  mb(f.heapFreeBytes), mb(f.assetCacheBytes), f.assetCacheCount,
                  mb(f.textureGpuBytes), f.fontAtlasSide);
    return line;
}

bool MemoryLogWanted() {
    const char* v = std::getenv("WASHDAY_MEMORY_LOG");
    return v && *v && std::string(v) != "0";
}

}  // namespace engine
