#pragma once
// A brush of the texture-painting component (PaintCanvas).
//
// The brush texture paints colour: its alpha is the brush's shape, its colour
// is multiplied by `color`. The brush normal texture paints the normal map:
// its alpha is the shape of the normal stroke, its colour is the normal laid
// down, blended in by `normalBlend`. Either may be missing; that part of the
// stroke is then skipped. `color.a` scales the strength of both parts.
//
// Scale and normal blend are fractions 0..1 (the setters clamp). The brush's
// footprint is `scale` × the paint texture's width in texels across, and as
// tall as the brush texture's aspect asks. `rotateAngle` turns the brush
// clockwise (degrees) as the texture is seen with v pointing up, so a brush
// picture that points up the picture points along +v at 0 degrees.
//
// A brush reads its pictures when they are set: it keeps them at halving
// sizes so that a dab samples a picture about as wide as its footprint. Set
// a picture again after editing its pixels.
#include <memory>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/texture.h"

namespace engine {

class PaintBrush {
  public:
    // How the colour part combines with the painted texture.
    enum class ColorBlend {
        Normal,    // laid over what is there, by the brush's alpha (the default)
        Add,       // added to what is there
        Multiply,  // what is there is tinted by the brush colour
    };

    PaintBrush() = default;
    // A colour brush with default blending.
    PaintBrush(std::shared_ptr<Texture> brushTexture, float scale, const Color& color);

    const std::shared_ptr<Texture>& BrushTexture() const { return texture_; }
    void SetBrushTexture(std::shared_ptr<Texture> texture);
    const std::shared_ptr<Texture>& BrushNormalTexture() const { return normalTexture_; }
    void SetBrushNormalTexture(std::shared_ptr<Texture> texture);

    // The brush picture (or normal picture) at the smallest kept size at
    // least `texels` wide; null when there is no picture.
    const Image* ShapeFor(float texels) const { return Level(shape_, texels); }
    const Image* NormalShapeFor(float texels) const { return Level(normalShape_, texels); }

    ColorBlend colorBlend = ColorBlend::Normal;
    float rotateAngle = 0.0f;
    Color color = Color::White();

    float Scale() const { return scale_; }
    void SetScale(float scale);
    float NormalBlend() const { return normalBlend_; }
    void SetNormalBlend(float blend);

  private:
    using Levels = std::vector<Image>;  // full size first, then halvings
    static std::shared_ptr<const Levels> MakeLevels(const std::shared_ptr<Texture>& texture);
    static const Image* Level(const std::shared_ptr<const Levels>& levels, float texels);

    std::shared_ptr<Texture> texture_, normalTexture_;
    std::shared_ptr<const Levels> shape_, normalShape_;
    float scale_ = 0.1f;
    float normalBlend_ = 1.0f;
};

}  // namespace engine
