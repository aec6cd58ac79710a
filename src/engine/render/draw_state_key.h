#pragma once
// What a draw's program variant depends on: the shader, the material's render
// state, how each of its textures is sampled and whether the geometry is a
// mesh or built each frame. Some drivers (software ones above all) build a
// variant per such combination the first time it is drawn, which costs
// milliseconds, so the renderer draws each new one early, out of sight.
#include <cstdint>

namespace engine {

class Material;
class Texture;

uint64_t DrawStateKey(const Material& material);
// The key of a draw of `material` with mesh or per-frame geometry.
uint64_t DrawStateKey(const Material& material, bool dynamicGeometry);
// How a texture is sampled (filter, wrap, mip levels, picture or render target).
uint64_t SamplingKey(const Texture& texture);
// The key of a 2D overlay draw of `texture` (null: plain colour).
uint64_t OverlayDrawStateKey(const Texture* texture);

}  // namespace engine
