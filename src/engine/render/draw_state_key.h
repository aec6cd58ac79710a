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
// The material cuts pixels by its "_Cutoff" (above 0), so it draws with its
// shader's alpha-test variant.
bool UsesAlphaTest(const Material& material);
// The program variant (ProgramVariant bits) the material draws with: alpha
// test as above, and no normal map read where it sets none.
unsigned ProgramVariantOf(const Material& material);
// The key of a draw of `material` with mesh or per-frame geometry.
uint64_t DrawStateKey(const Material& material, bool dynamicGeometry);
// How a texture is sampled (filter, wrap, mip levels, whether each side is a
// power of two): a render target samples as a picture without mip levels.
uint64_t SamplingKey(const Texture& texture);
// The key of a 2D overlay draw of `texture` (null: plain colour), clipped to
// a rectangle or not (drivers build apart for a scissor test).
uint64_t OverlayDrawStateKey(const Texture* texture, bool clipped = false);
// The same from a texture's sampling key (`textured` false: plain colour).
uint64_t OverlayDrawStateKey(uint64_t samplingKey, bool textured, bool clipped);

}  // namespace engine
