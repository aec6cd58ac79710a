/*
 * Fills AutoPlayer's strategy table, keyed by scene name, from the mini-game list.
 */
#include "core/auto_play_registry.h"

#include "autoplay/auto_player.h"
#include "core/mini_games.h"

void RegisterAutoPlayStrategies() {
    for (const MiniGame& game : MiniGames())
        AutoPlayer::RegisterStrategy(game.sceneName, game.makeAutoPlay);
}
