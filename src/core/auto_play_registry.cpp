#include "core/auto_play_registry.h"

#include "game1/game1_auto_play.h"
#include "game2/game2_auto_play.h"
#include "game3/game3_auto_play.h"
#include "game4/game4_auto_play.h"
#include "game5/game5_auto_play.h"

void RegisterAutoPlayStrategies() {
    RegisterGame1AutoPlay();
    RegisterGame2AutoPlay();
    RegisterGame3AutoPlay();
    RegisterGame4AutoPlay();
    RegisterGame5AutoPlay();
}
