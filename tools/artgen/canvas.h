#pragma once
// A float RGBA picture with premultiplied alpha, the surface every generator
// paints on. Saved as straight-alpha 8-bit PNG.
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace artgen {

using Color = glm::vec4;  // straight alpha, 0..1

// "#rrggbb" or "#rrggbbaa".
Color Hex(const char* hex);
Color WithAlpha(Color c, float a);
Color Mix(Color a, Color b, float t);
Color Lighten(Color c, float amount);  // toward white
Color Darken(Color c, float amount);   // toward black

class Canvas {
  public:
    Canvas() = default;
    Canvas(int width, int height, Color fill = Color(0.0f));

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Premultiplied pixel.
    glm::vec4& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const glm::vec4& At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    // Straight colour of a pixel.
    Color Get(int x, int y) const;
    void Set(int x, int y, Color straight);

    // Composites `straight` over the pixel with the given coverage.
    void Blend(int x, int y, Color straight, float coverage);
    // Draws another canvas over this one with its top-left corner at (x, y).
    void Draw(const Canvas& src, int x, int y, float opacity = 1.0f);
    // Keeps only what lies inside `mask`'s alpha (same size).
    void MultiplyAlpha(const Canvas& mask);

    // Bilinear resample to a new size (premultiplied, so edges stay clean).
    Canvas Resized(int width, int height) const;
    // Box-filter halving, repeated until the size is reached (for supersampling).
    Canvas Downsampled(int factor) const;
    Canvas Blurred(float radius) const;

    // channels 3 drops alpha (normal maps), 4 keeps it.
    bool SavePng(const std::string& path, int channels = 4) const;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<glm::vec4> pixels_;
};

}  // namespace artgen
