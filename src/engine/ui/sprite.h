#pragma once
// A picture for UI images: a texture and the pixel rectangle of it to show.
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace engine {

struct Sprite {
    std::shared_ptr<Texture2D> texture;
    Rect textureRect;  // pixels, origin bottom-left
    std::string name;

    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture);
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect textureRect);
    // A picture from the asset store, whole; null when it cannot be loaded.
    static std::shared_ptr<Sprite> Load(std::string_view assetPath);

    // The rectangle in texture coordinates (0..1).
    Rect UvRect() const;
    float Width() const { return textureRect.width; }
    float Height() const { return textureRect.height; }
};

}  // namespace engine
