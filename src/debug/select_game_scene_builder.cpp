// Scene "SelectGame": the five mini-games, to jump straight into one; a game
// this build does not have yet shows greyed out.
#include "debug/debug_ui.h"
#include "debug/test_menu.h"

void BuildSelectGameScene(engine::Scene&) {
    debug_ui::BuildMenuScene("SELECT GAME",
                             {
                                 {"1 Catch the Laundry", "Game1_CatchTheLaundry"},
                                 {"2 Mix the Detergent", "Game2_MixDetergent"},
                                 {"3 Iron the Laundry", "Game3_IronTheLaundry"},
                                 {"4 Throw the Hanger", "Game4_ThrowHanger"},
                                 {"5 Remove the Stains", "Game5_RemoveStains"},
                             },
                             true);
}
