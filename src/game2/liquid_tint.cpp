/*
 * Copies the source material's main colour onto this object's own material each frame.
 */
#include "game2/liquid_tint.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

void LiquidTint::LateUpdate() {
    if (!source) return;
    auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
    engine::Material* own = renderer ? renderer->GetMaterial() : nullptr;
    if (!own) return;
    engine::Color c = source->GetMainColor();
    // Caps bright channels, so red 1.3 becomes 1.0; alpha comes from the field, not the source.
    c = {std::min(c.r, 1.0f), std::min(c.g, 1.0f), std::min(c.b, 1.0f), alpha};
    own->SetMainColor(c);
}
