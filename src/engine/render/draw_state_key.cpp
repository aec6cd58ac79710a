#include "engine/render/draw_state_key.h"

#include <functional>
#include <variant>

#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"

namespace engine {

namespace {
void Mix(uint64_t& h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}
}  // namespace

uint64_t SamplingKey(const Texture& texture) {
    return static_cast<uint64_t>(texture.filterMode) |
           (static_cast<uint64_t>(texture.wrapMode) << 4) | (texture.HasMipMaps() ? 0x100u : 0u) |
           (dynamic_cast<const RenderTexture*>(&texture) ? 0x200u : 0u);
}

uint64_t OverlayDrawStateKey(const Texture* texture) {
    uint64_t h = 0x6f7665726c6179ull;  // apart from every material's keys
    Mix(h, texture ? SamplingKey(*texture) : 0x400u);
    return h;
}

uint64_t DrawStateKey(const Material& material) {
    uint64_t h = material.GetShader() ? material.GetShader()->GetInstanceId() : 0;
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
