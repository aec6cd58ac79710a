#pragma once
// The renderer's GPU objects and per-pass scratch, shared by its source files
// (renderer.cpp draws, renderer_holds.cpp decides when a frame is held).
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/gpu_handle.h"
#include "engine/render/gpu_times.h"
#include "engine/render/renderer.h"

namespace engine {
class Mesh;
class Texture2D;
}  // namespace engine

namespace engine::renderer_internal {

struct InstanceData {
    float model[16];
    float normal[9];
};
static_assert(sizeof(InstanceData) == 100);

// Attributes a draw does not feed read these.
void SetConstantAttributes();
// Sends `count` instances as the only contents of `buffer` (made with tag
// `tag`, never reused) and, the first time, points the bound vertex array of
// `mesh` at them: each draw of a mesh reads its instances from the start of
// the buffer, so the array's pointers never change after its first draw.
// True when it pointed them.
bool SendInstances(Mesh& mesh, unsigned buffer, uint64_t tag, const InstanceData* instances,
                   size_t count);
// A tag for a newly made instance buffer.
uint64_t NewInstanceBufferTag();

}  // namespace engine::renderer_internal

namespace engine {

struct Renderer::Gpu {
    uint64_t generation = 0;
    int width = 0, height = 0, samples = 0;
    GpuHandle msaaFbo, msaaColor, msaaDepth;
    GpuHandle resolveFbo, resolveTex, resolveDepth;
    GpuHandle dynamicVao, dynamicVbo, dynamicIbo;
    GpuHandle instanceVbo;
    uint64_t instanceVboTag = 0;
    GpuHandle emptyVao;
    std::vector<renderer_internal::InstanceData> instances;
    std::vector<uint32_t> order;
    std::vector<float> runDepth;  // per item, the nearest depth of its run
    struct Batch {
        uint32_t item;   // first item
        uint32_t count;  // items (instances) in the batch
        uint32_t firstInstance;
    };
    std::vector<Batch> batches;
    std::vector<DynamicVertex> overlayVertices;
    std::vector<uint32_t> overlayIndices;
    std::vector<uint32_t> overlayOrder;
    // Warm-up: tiny targets of each kind, stand-in textures by sampling, a quad.
    struct WarmTargetBuffers {
        int samples = 0;
        bool depth = false;
        GpuHandle fbo, color, colorTexture, depthBuffer;
    };
    std::vector<WarmTargetBuffers> warmTargets;
    std::unordered_map<uint64_t, std::shared_ptr<Texture2D>> standIns;
    std::shared_ptr<Mesh> warmQuad;

    bool resolved = false;  // the resolve texture holds the last scene

    // GPU time by pass and draw (WASHDAY_GPU_TIMES=1), null when not asked
    // for; `timing` while this frame's parts are being timed.
    std::unique_ptr<GpuTimes> times;
    bool timing = false;
    std::string timedScene;
    void Time(const std::string& label) {
        if (timing) times->Mark(label);
    }

    unsigned SceneFbo() const { return samples > 0 ? msaaFbo.id : resolveFbo.id; }
};

// A pass drawing new draw states out of sight, until its deadline.
struct Renderer::WarmUp {
    std::chrono::steady_clock::time_point deadline;
    bool drewOne = false;   // at least one is drawn whatever the deadline
    bool standIns = false;  // textures as stand-ins, never the material's own

    bool OutOfTime() const { return drewOne && std::chrono::steady_clock::now() > deadline; }
};

}  // namespace engine
