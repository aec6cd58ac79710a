#include "engine/render/draw_state_key.h"

#include <functional>
#include <variant>

#include "engine/render/gl_device.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace engine {

namespace {
void Mix(uint64_t& h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}
}  // namespace

namespace {
bool PowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}
}  // namespace

uint64_t SamplingKey(const Texture& texture) {
    // Software renderers also build apart for sides that are powers of two.
    return static_cast<uint64_t>(texture.filterMode) |
           (static_cast<uint64_t>(texture.wrapMode) << 4) | (texture.HasMipMaps() ? 0x100u : 0u) |
           (PowerOfTwo(texture.Width()) ? 0x800u : 0u) |
           (PowerOfTwo(texture.Height()) ? 0x1000u : 0u);
}

uint64_t OverlayDrawStateKey(uint64_t samplingKey, bool textured, bool clipped) {
    uint64_t h = 0x6f7665726c6179ull;  // apart from every material's keys
    Mix(h, textured ? samplingKey : 0x400u);
    Mix(h, clipped ? 2 : 1);
    return h;
}

uint64_t OverlayDrawStateKey(const Texture* texture, bool clipped) {
    return OverlayDrawStateKey(texture ? SamplingKey(*texture) : 0, texture != nullptr, clipped);
}

bool UsesAlphaTest(const Material& material) {
    const Shader* shader = material.GetShader().get();
    return shader && shader->HasAlphaTestVariant() && material.GetFloat("_Cutoff") > 0.0f;
}

unsigned ProgramVariantOf(const Material& material) {
    const Shader* shader = material.GetShader().get();
    if (!shader) return 0;
    unsigned v = UsesAlphaTest(material) ? ProgramVariant::ALPHA_TEST : 0u;
    if (shader->HasFlatNormalVariant() && !material.GetTexture("_BumpMap"))
        v |= ProgramVariant::FLAT_NORMAL;
    return v;
}

uint64_t DrawStateKey(const Material& material) {
    uint64_t h = material.GetShader() ? material.GetShader()->GetInstanceId() : 0;
    Mix(h, ProgramVariantOf(material) + 1);
    const RenderState& s = material.state;
    Mix(h, static_cast<uint64_t>(s.blend));
    Mix(h, (s.zWrite ? 1u : 0u) | (s.zTest ? 2u : 0u));
    Mix(h, static_cast<uint64_t>(s.cull));
    for (const Material::Property& p : material.SetProperties()) {
        const auto* t = std::get_if<std::shared_ptr<Texture>>(&p.value);
        if (!t || !*t) continue;
        Mix(h, std::hash<std::string>{}(p.name));
        Mix(h, SamplingKey(**t));
    }
    return h;
}

uint64_t DrawStateKey(const Material& material, bool dynamicGeometry) {
    uint64_t h = DrawStateKey(material);
    Mix(h, dynamicGeometry ? 2 : 1);
    return h;
}

}  // namespace engine
