#pragma once
// A picture for UI images: a texture, the pixel rectangle of it to show, and
// the border insets that a sliced image keeps at their size while it
// stretches the middle.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace engine {

// Insets from the edges of a sprite's rectangle, in pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;

    bool IsZero() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
    bool operator==(const SpriteBorder&) const = default;

    // Reads "left=64 top=150 right=64 bottom=72" (any order; missing sides
    // are 0). Empty when the text is not of that form or a value is negative
    // or not finite ("inf", "nan": a sliced image cut by one has no corners).
    static std::optional<SpriteBorder> Parse(std::string_view text);
    std::string ToString() const;
};

struct Sprite {
    std::shared_ptr<Texture2D> texture;
    Rect textureRect;  // pixels, origin bottom-left
    SpriteBorder border;
    std::string name;

    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture);
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect textureRect);
    // A picture from the asset store, whole; null when it cannot be loaded.
    // Its border comes from the text asset "<assetPath>.slice" beside it, when
    // there is one (the art generator writes it with the picture).
    static std::shared_ptr<Sprite> Load(std::string_view assetPath);

    // The rectangle in texture coordinates (0..1).
    Rect UvRect() const;
    float Width() const { return textureRect.width; }
    float Height() const { return textureRect.height; }
};

}  // namespace engine
