// Only the names: a release build asks for them without linking the scenes.
#include "debug/debug_tools.h"

const std::vector<std::string>& DebugSceneNames() {
    static const std::vector<std::string> names = {
        "TestMenu", "SelectGame",  "TestPaint", "TestIronVertex", "TestScaling", "TestDetergent",
        "TestDrag", "TestLaundry", "TestIron",  "TestBubble",     "TestMetaball"};
    return names;
}
