// Scene "TestMenu": the developer's side door. Every mini-game, the routing
// scene, the game picker and every sandbox one tap away, plus a progress
// reset and the stage colour sets. Open it with `--scene TestMenu`.
#include "debug/debug_ui.h"
#include "debug/test_menu.h"

void BuildTestMenuScene(engine::Scene&) {
    debug_ui::BuildMenuScene("TEST MENU",
                             {
                                 {"1 Catch the Laundry", "Game1_CatchTheLaundry"},
                                 {"2 Mix the Detergent", "Game2_MixDetergent"},
                                 {"3 Iron the Laundry", "Game3_IronTheLaundry"},
                                 {"4 Throw the Hanger", "Game4_ThrowHanger"},
                                 {"5 Remove the Stains", "Game5_RemoveStains"},
                                 {"Next game (routing)", "Game"},
                                 {"Select Game", "SelectGame"},
                                 {"Detergent sandbox", "TestDetergent"},
                                 {"Drag sandbox", "TestDrag"},
                                 {"Laundry sandbox", "TestLaundry"},
                                 {"Iron move sandbox", "TestIron"},
                                 {"Bubble sandbox", "TestBubble"},
                                 {"Metaball sandbox", "TestMetaball"},
                                 {"Paint sandbox", "TestPaint"},
                                 {"Iron vertex sandbox", "TestIronVertex"},
                                 {"Scaling sandbox", "TestScaling"},
                                 {"Reset SaveData", TestMenuScene::RESET_SAVE_DATA},
                                 {"Stage colours 0", "StageColor0"},
                                 {"Stage colours 1", "StageColor1"},
                             },
                             false);
}
