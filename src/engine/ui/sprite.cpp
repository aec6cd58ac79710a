#include "engine/ui/sprite.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/assets/assets.h"
#include "engine/core/float_chars.h"
#include "engine/log/log.h"

namespace engine {

std::optional<SpriteBorder> SpriteBorder::Parse(std::string_view text) {
    SpriteBorder b;
    std::istringstream in{std::string(text)};
    std::string item;
    bool any = false;
    while (in >> item) {
        const size_t eq = item.find('=');
        if (eq == std::string::npos) return std::nullopt;
        const std::string key = item.substr(0, eq);
        float* side = key == "left"     ? &b.left
                      : key == "bottom" ? &b.bottom
                      : key == "right"  ? &b.right
                      : key == "top"    ? &b.top
                                        : nullptr;
        if (!side) return std::nullopt;
        const std::string value = item.substr(eq + 1);
        const char* end = value.data() + value.size();
        const auto [ptr, ec] = FloatFromChars(value.data(), end, *side);
        if (ec != std::errc() || ptr != end || !std::isfinite(*side) || *side < 0)
            return std::nullopt;
        any = true;
    }
    if (!any) return std::nullopt;
    return b;
}

std::string SpriteBorder::ToString() const {
    char text[96];
    std::snprintf(text, sizeof text, "left=%g top=%g right=%g bottom=%g", left, top, right, bottom);
    return text;
}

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
    std::shared_ptr<Sprite> sprite = Create(Texture2D::Load(assetPath));
    const std::string slicePath = std::string(assetPath) + ".slice";
    if (!sprite || !Assets::Exists(slicePath)) return sprite;
    const std::optional<std::string> text = Assets::LoadText(slicePath);
    const std::optional<SpriteBorder> border =
        text ? SpriteBorder::Parse(*text) : std::optional<SpriteBorder>();
    if (!border)
        Log::Warning("Picture '" + std::string(assetPath) +
                     "': its border insets couldn't be read; it stretches as a whole");
    else
        sprite->border = *border;
    return sprite;
}

Rect Sprite::UvRect() const {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    return {textureRect.x / w, textureRect.y / h, textureRect.width / w, textureRect.height / h};
}

}  // namespace engine
