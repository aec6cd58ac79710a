#include "engine/physics/layer_mask.h"

#include <array>

namespace engine {

namespace {

// Index = layer number; empty = unnamed.
constexpr std::array<std::string_view, LayerMask::LAYER_COUNT> LAYER_NAMES = {
    "Default",
    "TransparentFX",
    "Ignore Raycast",
    "",
    "Water",
    "UI",
    "",
    "",
    "Detergent1",
    "Detergent2",
    "Detergent3",
    "MixedDetergent",
    "Garment",
    "Obstacle",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
};

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    for (int i = 0; i < LAYER_COUNT; ++i)
        if (LAYER_NAMES[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= LAYER_COUNT) return {};
    return std::string(LAYER_NAMES[layer]);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names) mask |= MaskOf(NameToLayer(n));
    return mask;
}

}  // namespace engine
