#pragma once
// Tag names used by the game's scene objects: the engine's predefined tags and
// the game's own.

namespace app_system {

class Tags {
  public:
    Tags() = delete;

    // Predefined by the engine.
    static constexpr const char* UNTAGGED = "Untagged";
    static constexpr const char* RESPAWN = "Respawn";
    static constexpr const char* FINISH = "Finish";
    static constexpr const char* EDITOR_ONLY = "EditorOnly";
    static constexpr const char* MAIN_CAMERA = "MainCamera";
    static constexpr const char* PLAYER = "Player";
    static constexpr const char* GAME_CONTROLLER = "GameController";

    // The game's own.
    static constexpr const char* DETERGENT = "Detergent";
    static constexpr const char* MIXED_DETERGENT = "MixedDetergent";
    static constexpr const char* GROUND = "Ground";
    static constexpr const char* OBSTACLE = "Obstacle";
};

}  // namespace app_system
