#include "debug/auto_play_registry.h"

#include "game1/game1_auto_play.h"
#include "game2/game2_auto_play.h"

void RegisterAutoPlayStrategies() {
    RegisterGame1AutoPlay();
    RegisterGame2AutoPlay();
}
