#pragma once
// Where the process's memory goes, for the developer: resident and
// anonymous memory as the system counts them, the heap's free pages, and the
// engine's own counts of pictures. WASHDAY_MEMORY_LOG=1 prints a line of it
// at every scene load.
#include <cstddef>
#include <string>

namespace engine {

struct MemoryFigures {
    size_t residentBytes = 0;      // now (/proc/self/smaps_rollup)
    size_t peakResidentBytes = 0;  // the most so far (VmHWM)
    size_t anonymousBytes = 0;     // of the resident memory, not backed by a file
    size_t heapFreeBytes = 0;      // freed but still held by the allocator
    size_t assetCacheBytes = 0;    // pictures (with their GPU copies) and meshes in the cache
    size_t assetCacheCount = 0;
    size_t textureGpuBytes = 0;  // every texture's GPU copy
    int fontAtlasSide = 0;       // the default font's glyph atlas, in texels
};

// Zeros for what this platform does not tell.
MemoryFigures MeasureMemory();
// "memory: scene NAME rss … MB, peak … MB, anon … MB, heap free … MB,
// cache … MB (N), textures … MB, font atlas N"
std::string MemoryLine(const std::string& scene, const MemoryFigures& figures);
// Whether WASHDAY_MEMORY_LOG asks for the lines.
bool MemoryLogWanted();

}  // namespace engine
