/*
 * Copies one CPU image over another and keeps the target's size: equal sizes take a plain copy,
 * others are resampled to fit.
 */
#include "engine/render/graphics.h"

namespace engine {

void Graphics::Blit(const Image& source, RenderTexture& dest) {
    Image& out = dest.EditImage();
    if (source.Width() == out.Width() && source.Height() == out.Height())
        out = source;
    else
        out = source.Scaled(out.Width(), out.Height());
}

void Graphics::Blit(const Texture& source, RenderTexture& dest) {
    // A texture drawn onto itself is already the result, so it returns before EditImage is called.
    if (&source == &dest) return;
    Blit(source.GetImage(), dest);
}

void Graphics::Blit(const Texture& source, Texture2D& dest) {
    if (&source == &dest) return;
    const Image& src = source.GetImage();
    Image& out = dest.EditImage();
    if (src.Width() == out.Width() && src.Height() == out.Height())
        out = src;
    else
        out = src.Scaled(out.Width(), out.Height());
}

}  // namespace engine
