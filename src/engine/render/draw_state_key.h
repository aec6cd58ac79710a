#pragma once
// What a draw's program variant depends on: the shader, the material's render
// state, how each of its textures is sampled and whether the geometry is a
// mesh or built each frame. Some drivers (software ones above all) build a
// variant per such combination the first time it is drawn, which costs
// milliseconds, so the renderer draws each new one early, out of sight.
#include <cstdint>

namespace engine {

class Material;

uint64_t DrawStateKey(const Material& material);
// The key of a draw of `material` with mesh or per-frame geometry.
uint64_t DrawStateKey(const Material& material, bool dynamicGeometry);

}  // namespace engine
