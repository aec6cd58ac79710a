#pragma once
// Small helpers for scene builders that lay out screens. Positions and sizes
// are in canvas units (the reference screen is 1080 x 1920); an anchor of
// (0.5, 0.5) centres the element on that point of its parent.
#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/world.h"
#include "engine/render/color.h"
#include "engine/render/text_layout.h"

namespace engine {
class RectTransform;
class UIImage;
class Label;
class RichLabel;
class Button;
}  // namespace engine

namespace ui_factory {

// A screen-space canvas with its own root object.
engine::GameObject* Canvas(const std::string& name, int sortOrder,
                           engine::Transform* parent = nullptr);
// An empty element placed on `anchor` of its parent.
engine::RectTransform* Rect(engine::GameObject* parent, const std::string& name, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size);
// An empty element covering its parent.
engine::RectTransform* Stretch(engine::GameObject* parent, const std::string& name);
// A picture; one whose art has slice insets is drawn sliced (see Slice).
engine::UIImage* Image(engine::GameObject* parent, const std::string& name,
                       const std::string& texture, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size, engine::Color color = engine::Color::White());
// Lets a label's text (translations run longer or shorter) draw smaller, down
// to `minShare` of its size, where it would not fit its rectangle.
void ShrinkToFit(engine::Label* label, float minShare = 0.6f);
// Draws an image with slice insets cut in nine: corners at their size, the
// middle stretched. Art sliced across its width only (pills, bars) scales its
// round ends to the image's height as placed now.
void Slice(engine::UIImage* image);
engine::Label* Text(engine::GameObject* parent, const std::string& name, const std::string& text,
                    float fontSize, engine::Color color, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A button drawn with `texture` (flat colour when empty), with an optional
// caption, calling `onClick` when tapped. A caption on a coloured pill is white
// with a solid rim in a deep shade of the pill; on the grey pill it is ink.
// The caption is one line; one too long for the button is drawn smaller.
engine::Button* Button(engine::GameObject* parent, const std::string& name,
                       const std::string& texture, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size, std::function<void()> onClick,
                       const std::string& caption = "", float fontSize = 72.0f);
// A full-screen, invisible button: "tap anywhere".
engine::Button* ScreenButton(engine::GameObject* parent, const std::string& name,
                             std::function<void()> onClick);

// Colours of the game's palette.
namespace palette {
inline constexpr engine::Color Ink{0.17f, 0.20f, 0.33f, 1.0f};
inline constexpr engine::Color White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color Sun{1.0f, 0.78f, 0.20f, 1.0f};
inline constexpr engine::Color Coral{1.0f, 0.45f, 0.42f, 1.0f};
inline constexpr engine::Color Sky{0.55f, 0.82f, 0.98f, 1.0f};
inline constexpr engine::Color Mint{0.55f, 0.92f, 0.80f, 1.0f};
}  // namespace palette

}  // namespace ui_factory
