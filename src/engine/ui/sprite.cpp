#include "engine/ui/sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture) {
    if (!texture) return nullptr;
    Rect r{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return Create(std::move(texture), r);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect textureRect) {
    if (!texture) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->name = texture->name;
    s->texture = std::move(texture);
    s->textureRect = textureRect;
    return s;
}

std::shared_ptr<Sprite> Sprite::Load(std::string_view assetPath) {
    return Create(Texture2D::Load(assetPath));
}

Rect Sprite::UvRect() const {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    return {textureRect.x / w, textureRect.y / h, textureRect.width / w, textureRect.height / h};
}

}  // namespace engine
