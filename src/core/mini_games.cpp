#include "core/mini_games.h"

#include "autoplay/auto_player.h"
#include "game1/game1_auto_play.h"
#include "game2/game2_auto_play.h"
#include "game3/game3_auto_play.h"
#include "game4/game4_auto_play.h"
#include "game5/game5_auto_play.h"

// Each builder lives in the builder file next to its scene's components.
void BuildGame1Scene(engine::Scene& scene);
void BuildGame2Scene(engine::Scene& scene);
void BuildGame3Scene(engine::Scene& scene);
void BuildGame4Scene(engine::Scene& scene);
void BuildGame5Scene(engine::Scene& scene);

namespace {
constexpr MiniGame Row(GameType type, void (*build)(engine::Scene&),
                       std::unique_ptr<AutoPlayStrategy> (*makeAutoPlay)()) {
    return {type, GameSceneName(static_cast<int>(type)), build, makeAutoPlay};
}
}  // namespace

const std::array<MiniGame, 5>& MiniGames() {
    static constexpr std::array<MiniGame, 5> table = {
        Row(GameType::Game1, BuildGame1Scene, MakeGame1AutoPlay),
        Row(GameType::Game2, BuildGame2Scene, MakeGame2AutoPlay),
        Row(GameType::Game3, BuildGame3Scene, MakeGame3AutoPlay),
        Row(GameType::Game4, BuildGame4Scene, MakeGame4AutoPlay),
        Row(GameType::Game5, BuildGame5Scene, MakeGame5AutoPlay),
    };
    return table;
}
