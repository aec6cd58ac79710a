#pragma once
// Tag names known to the project. A tag is a plain string on GameObject
// (GameObject::tag, CompareTag); these are the names the engine itself gives
// meaning to and the ones the game's scenes use, so that code compares against
// one spelling.
#include <array>
#include <string_view>

namespace engine {

struct Tag {
    // Built in.
    static constexpr std::string_view UNTAGGED = "Untagged";
    static constexpr std::string_view RESPAWN = "Respawn";
    static constexpr std::string_view FINISH = "Finish";
    static constexpr std::string_view EDITOR_ONLY = "EditorOnly";
    static constexpr std::string_view MAIN_CAMERA = "MainCamera";
    static constexpr std::string_view PLAYER = "Player";
    static constexpr std::string_view GAME_CONTROLLER = "GameController";
    // The game's own.
    static constexpr std::string_view DETERGENT = "Detergent";
    static constexpr std::string_view MIXED_DETERGENT = "MixedDetergent";
    static constexpr std::string_view GROUND = "Ground";
    static constexpr std::string_view OBSTACLE = "Obstacle";

    static constexpr std::array<std::string_view, 11> ALL = {
        UNTAGGED,        RESPAWN,   FINISH,          EDITOR_ONLY, MAIN_CAMERA, PLAYER,
        GAME_CONTROLLER, DETERGENT, MIXED_DETERGENT, GROUND,      OBSTACLE};

    static constexpr bool IsDefined(std::string_view name) {
        for (std::string_view t : ALL)
            if (t == name) return true;
        return false;
    }
};

}  // namespace engine
