#include "engine/paint/texture_readback.h"

namespace engine::texture_readback {

Image ToImage(const Texture& texture) {
    return texture.GetImage();
}

Image Resized(const Texture& texture, int width, int height) {
    const Image& source = texture.GetImage();
    if (source.Width() == width && source.Height() == height) return source;
    if (width <= 0 || height <= 0) return {};
    return source.Scaled(width, height);
}

std::vector<Color> Pixels(const Texture& texture) {
    return texture.GetPixels();
}

}  // namespace engine::texture_readback
