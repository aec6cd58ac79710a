#pragma once
// Pixel read-backs for measuring painted textures. Textures keep their CPU
// pixels, so each is a copy (a picture a camera drew on the GPU is read down
// first); nothing changes the active render target.
#include <vector>

#include "engine/render/color.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace engine::texture_readback {

// An 8-bit RGBA copy of the texture, same size.
Image ToImage(const Texture& texture);
// The texture scaled (bilinear) to width × height.
Image Resized(const Texture& texture, int width, int height);
// Every pixel, row after row from the bottom, channels k / 255.
std::vector<Color> Pixels(const Texture& texture);

}  // namespace engine::texture_readback
