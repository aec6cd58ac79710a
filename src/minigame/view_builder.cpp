#include "minigame/view_builder.h"

#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

using namespace ui_factory;

namespace view_builder {

engine::Label* LevelText(engine::GameObject* root, float fontSize, glm::vec2 at, glm::vec2 size) {
    engine::Label* level =
        Text(root, "Level", "LEVEL 1", fontSize, palette::White, {0.5f, 1.0f}, at, size);
    level->outline = 6.0f;
    level->outlineColor = palette::Ink;
    return level;
}

void LayOutStartPanel(engine::GameObject* root, const StartPanel& panel) {
    const glm::vec2 anchor{0.5f, panel.anchorY};
    // The panel is laid out around its centre, wherever it is anchored.
    engine::UIImage* backdrop =
        Image(root, "Backdrop", "Textures/UI/panel_dark", anchor, {0, 0}, panel.backdropSize);
    engine::Label* title = Text(root, "Title", panel.title, panel.titleFontSize, palette::Sun,
                                anchor, panel.titleAt, panel.titleSize);
    title->wordWrap = false;
    engine::Label* instruction =
        Text(root, "Instruction", panel.instruction, panel.instructionFontSize, palette::White,
             anchor, panel.instructionAt, panel.instructionSize);
    for (engine::Component* part :
         {static_cast<engine::Component*>(backdrop), static_cast<engine::Component*>(title),
          static_cast<engine::Component*>(instruction)})
        part->gameObject().GetComponent<engine::RectTransform>()->pivot = {0.5f, 0.5f};
}

void LayOutHandAndTap(engine::GameObject* root, float handY, float tapY) {
    Image(root, "Hand", "Textures/UI/guide_hand", {0.5f, handY}, {0, 0}, {200, 200});
    Text(root, "Tap", "Tap to start", 56.0f, palette::Ink, {0.5f, tapY}, {0, 0}, {900, 100});
}

}  // namespace view_builder
