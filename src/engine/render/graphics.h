#pragma once
// CPU drawing between textures, the same headless and with a window.
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"

namespace engine {

class Graphics {
  public:
    // Draws `source` over the whole of `dest`, scaled (bilinear), replacing its content.
    static void Blit(const Texture& source, RenderTexture& dest);
    static void Blit(const Image& source, RenderTexture& dest);
    // The same into a plain texture.
    static void Blit(const Texture& source, Texture2D& dest);
};

}  // namespace engine
