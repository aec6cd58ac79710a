#pragma once
// The 32 collision layers and their names. A scene object sits on one layer
// (GameObject::SetLayer); queries and the collision matrix (Physics) work on
// bit masks of layers. The names are project settings: the engine's own
// layers plus the ones the game's scenes use.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
  public:
    static constexpr int LAYER_COUNT = 32;

    static constexpr int DEFAULT = 0;
    static constexpr int TRANSPARENT_FX = 1;
    static constexpr int IGNORE_RAYCAST = 2;
    static constexpr int WATER = 4;
    static constexpr int UI = 5;
    static constexpr int DETERGENT1 = 8;
    static constexpr int DETERGENT2 = 9;
    static constexpr int DETERGENT3 = 10;
    static constexpr int MIXED_DETERGENT = 11;
    static constexpr int GARMENT = 12;
    static constexpr int OBSTACLE = 13;

    LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }

    int value = 0;

    // Layer number of a name, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Name of a layer, or "" for an unnamed layer or a number outside 0..31.
    static std::string LayerToName(int layer);
    // Mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static constexpr int MaskOf(int layer) {
        return layer >= 0 && layer < LAYER_COUNT ? static_cast<int>(1u << layer) : 0;
    }
};

}  // namespace engine
