#pragma once
// The five mini-games; 0 in a record means none has been chosen yet.
enum class GameType { Game1 = 1, Game2 = 2, Game3 = 3, Game4 = 4, Game5 = 5 };

struct GameConstant {
    static constexpr int MAX_LEVEL = 999;
    static constexpr int MIN_LEVEL = 1;
};

// The scene of each mini-game; nothing for a number outside 1..5. This is the
// name column of the mini-game table (core/mini_games.h), kept here so that
// routing, which sits below the games, can name their scenes.
constexpr const char* GameSceneName(int gameType) {
    switch (gameType) {
        case 1:
            return "Game1_CatchTheLaundry";
        case 2:
            return "Game2_MixDetergent";
        case 3:
            return "Game3_IronTheLaundry";
        case 4:
            return "Game4_ThrowHanger";
        case 5:
            return "Game5_RemoveStains";
        default:
            return nullptr;
    }
}
