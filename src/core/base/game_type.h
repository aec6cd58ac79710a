#pragma once
// The five mini-games; 0 in a record means none has been chosen yet.
enum class GameType { Game1 = 1, Game2 = 2, Game3 = 3, Game4 = 4, Game5 = 5 };

struct GameConstant {
    static constexpr int MAX_LEVEL = 999;
    static constexpr int MIN_LEVEL = 1;
};
