#include "ui/ui_factory.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

namespace ui_factory {

engine::GameObject* Canvas(const std::string& name, int sortOrder, engine::Transform* parent) {
    engine::GameObject* o = engine::CreateGameObject(name, parent);
    o->AddComponent<engine::RectTransform>();
    auto* canvas = o->AddComponent<engine::Canvas>();
    canvas->sortOrder = sortOrder;
    // The whole 1080 x 1920 reference area always shows: portrait phones,
    // which differ in height far more than in width, keep the width; a wide
    // desktop window keeps the height.
    canvas->screenMatchMode = engine::Canvas::ScreenMatchMode::Expand;
    return o;
}

engine::RectTransform* Rect(engine::GameObject* parent, const std::string& name, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size) {
    engine::GameObject* o = engine::CreateGameObject(name, &parent->transform);
    auto* rect = o->AddComponent<engine::RectTransform>();
    // One point serves as both anchors and the pivot, so position runs from a point of the parent
    // to the same point of the element. With {1, 0.5} and position {-20, 0}, the right edge sits
    // 20 units inside the parent's right edge.
    rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

engine::RectTransform* Stretch(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* o = engine::CreateGameObject(name, &parent->transform);
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = {0, 0};
    // Between spread anchors sizeDelta is added to the parent's size, so zero means exactly as
    // large, also after the parent is resized.
    rect->sizeDelta = {0, 0};
    return rect;
}

// The sprite and the size must be set before this call, since both are read here. After a later
// change of height, call it again to keep round ends in proportion.
void Slice(engine::UIImage* image) {
    image->type = engine::UIImage::Type::Sliced;
    const engine::SpriteBorder& b = image->sprite->border;
    const float height = image->rectTransform()->sizeDelta.y;
    // Art sliced across its width only (pills, bars) has round ends as tall
    // as the picture: they scale with the image's height.
    if (b.top <= 0 && b.bottom <= 0 && height > 0)
        image->pixelsPerUnitMultiplier = image->sprite->Height() / height;
}

engine::UIImage* Image(engine::GameObject* parent, const std::string& name,
                       const std::string& texture, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size, engine::Color color) {
    engine::RectTransform* rect = Rect(parent, name, anchor, position, size);
    auto* image = rect->gameObject().AddComponent<engine::UIImage>();
    if (!texture.empty()) image->SetTexture(texture);
    // Comes after SetTexture and Rect, because Slice reads the sprite's border and the placed
    // height.
    if (image->HasBorder()) Slice(image);
    image->color = color;
    image->raycastTarget = false;
    return image;
}

engine::Label* Text(engine::GameObject* parent, const std::string& name, const std::string& text,
                    float fontSize, engine::Color color, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size, engine::TextAnchor alignment) {
    // The anchor places the box of the given size; alignment places the text inside that box.
    engine::RectTransform* rect = Rect(parent, name, anchor, position, size);
    auto* label = rect->gameObject().AddComponent<engine::Label>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    return label;
}

void ShrinkToFit(engine::Label* label, float minShare) {
    label->shrinkToFit = true;
    label->minFontSize = label->fontSize * minShare;
}

namespace {

constexpr float CAPTION_RIM = 5.0f;  // canvas units
// A caption keeps this share of the button's height clear at the two ends,
// and shrinks to no less than this share of its size.
constexpr float CAPTION_END_SHARE = 0.4f;
constexpr float CAPTION_MIN_SHARE = 0.6f;

// How a caption reads on a pill: white lettering with a solid rim in a deep
// shade of the pill's own colour (the rim is the glyphs' backdrop, so the
// caption keeps at least 7:1 whatever the pill's light face), or dark ink
// on the light grey pill.
struct CaptionStyle {
    engine::Color ink = palette::White;
    engine::Color rim{0.0f, 0.0f, 0.0f, 0.0f};
};
CaptionStyle CaptionStyleFor(const std::string& texture) {
    struct Entry {
        const char* pill;
        engine::Color rim;
    };
    static constexpr Entry RIMS[] = {
        {"Textures/UI/button_pill_orange", {0.55f, 0.25f, 0.05f, 1.0f}},
        {"Textures/UI/button_pill_blue", {0.10f, 0.25f, 0.55f, 1.0f}},
        {"Textures/UI/button_pill_green", {0.07f, 0.38f, 0.22f, 1.0f}},
        {"Textures/UI/button_pill_pink", {0.55f, 0.12f, 0.35f, 1.0f}},
    };
    if (texture == "Textures/UI/button_pill_grey") return {palette::Ink, {0, 0, 0, 0}};
    for (const Entry& e : RIMS)
        if (texture == e.pill) return {palette::White, e.rim};
    // Dark or unknown faces: white on an ink rim.
    return {palette::White, palette::Ink};
}

}  // namespace

engine::Button* Button(engine::GameObject* parent, const std::string& name,
                       const std::string& texture, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size, std::function<void()> onClick, const std::string& caption,
                       float fontSize) {
    engine::UIImage* image = Image(parent, name, texture, anchor, position, size);
    image->raycastTarget = true;
    auto* button = image->gameObject().AddComponent<engine::Button>();
    if (onClick) button->onClick.AddPersistentListener(std::move(onClick));
    if (!caption.empty()) {
        const CaptionStyle style = CaptionStyleFor(texture);
        // One line, clear of the pill's round ends; a longer caption (some
        // languages run longer) is drawn smaller rather than spill out.
        const glm::vec2 room{size.x - CAPTION_END_SHARE * size.y, size.y};
        engine::Label* label = Text(&image->gameObject(), "Label", caption, fontSize, style.ink,
                                    {0.5f, 0.5f}, {0, 6}, room);
        label->wordWrap = false;
        ShrinkToFit(label, CAPTION_MIN_SHARE);
        label->outline = style.rim.a > 0.0f ? CAPTION_RIM : 0.0f;
        label->outlineColor = style.rim;
    }
    return button;
}

engine::Button* ScreenButton(engine::GameObject* parent, const std::string& name,
                             std::function<void()> onClick) {
    engine::RectTransform* rect = Stretch(parent, name);
    auto* image = rect->gameObject().AddComponent<engine::UIImage>();
    image->color = {1, 1, 1, 0};  // invisible, but it still catches taps
    image->raycastTarget = true;
    auto* button = rect->gameObject().AddComponent<engine::Button>();
    // With no transition the button leaves its image's look alone, which has to stay invisible.
    button->transition = engine::Selectable::Transition::None;
    if (onClick) button->onClick.AddPersistentListener(std::move(onClick));
    return button;
}

}  // namespace ui_factory
