#include "minigame/view_builder.h"

#include <algorithm>

#include "engine/assets/string_table.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

using namespace ui_factory;

namespace view_builder {

namespace {
// The widest a caption's pill gets: the 1080-unit reference width less a
// margin either side.
constexpr float CAPTION_MAX_WIDTH = 980.0f;
}  // namespace

engine::Label* LevelText(engine::GameObject* root, float fontSize, glm::vec2 at, glm::vec2 size) {
    engine::Label* level = Text(root, "Level", engine::Tr("common.level", {{"level", "1"}}),
                                fontSize, palette::White, {0.5f, 1.0f}, at, size);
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
    ShrinkToFit(title);
    engine::Label* instruction =
        Text(root, "Instruction", panel.instruction, panel.instructionFontSize, palette::White,
             anchor, panel.instructionAt, panel.instructionSize);
    ShrinkToFit(instruction);
    for (engine::Component* part :
         {static_cast<engine::Component*>(backdrop), static_cast<engine::Component*>(title),
          static_cast<engine::Component*>(instruction)})
        part->gameObject().GetComponent<engine::RectTransform>()->pivot = {0.5f, 0.5f};
}

engine::Label* Caption(engine::GameObject* parent, const std::string& name, const std::string& text,
                       float fontSize, glm::vec2 anchor, glm::vec2 at) {
    engine::GameObject* holder = &Rect(parent, name, anchor, at, {0, 0})->gameObject();
    engine::UIImage* pill =
        Image(holder, "CaptionBackdrop", "Textures/UI/panel_dark", {0.5f, 0.5f}, {0, 0}, {0, 0});
    engine::Label* label =
        Text(holder, "Text", "", fontSize, palette::White, {0.5f, 0.5f}, {0, 0}, {0, 0});
    label->wordWrap = false;
    for (engine::Component* part :
         {static_cast<engine::Component*>(pill), static_cast<engine::Component*>(label)})
        part->gameObject().GetComponent<engine::RectTransform>()->pivot = {0.5f, 0.5f};
    SetCaptionText(label, text);
    return label;
}

void SetCaptionText(engine::Label* caption, const std::string& text) {
    caption->SetText(text);
    // The pill hugs the text, with room either side (the text's width when
    // the font can't be measured: about half an em per letter), and is at
    // most as wide as the reference screen leaves room for; a longer text
    // draws smaller inside it.
    const float size = caption->fontSize;
    float width = caption->PreferredWidth();
    if (width <= 0.0f) width = 0.55f * size * static_cast<float>(text.size());
    width = std::min(width, CAPTION_MAX_WIDTH - 2.0f * size);
    ShrinkToFit(caption);
    caption->rectTransform()->sizeDelta = {width + size, size * 1.5f};
    engine::Transform* holder = caption->transform().GetParent();
    for (int i = 0; holder && i < holder->ChildCount(); ++i)
        if (auto* pill = holder->GetChild(i)->gameObject().GetComponent<engine::UIImage>())
            pill->rectTransform()->sizeDelta = {width + 2.0f * size, size * 2.0f};
}

void LayOutHandAndTap(engine::GameObject* root, float handY, float tapY) {
    Image(root, "Hand", "Textures/UI/guide_hand", {0.5f, handY}, {0, 0}, {200, 200});
    Caption(root, "Tap", engine::Tr("common.tap_to_start"), 56.0f, {0.5f, tapY}, {0, 0});
}

}  // namespace view_builder
