#pragma once
// A UI image: a sprite (or a whole texture) tinted by the colour, or flat
// colour without one.
//
// - Simple: the sprite stretched over the rectangle.
// - Sliced: the sprite cut in nine by its border insets. The corners keep
//   their size, the edges stretch along one axis and the middle along both,
//   so a panel, button or bar of any size keeps crisp corners. One sprite
//   pixel of border is 1 / pixelsPerUnitMultiplier canvas units. The corners
//   stay square to the screen: a uniform zoom scales them with the image, but
//   a squash along one axis (a progress bar's fill scaled along x) leaves them
//   their shape. A rectangle smaller than its borders shrinks all of them by
//   the same factor until they fit, so the corners keep their shape there too.
//   A sprite without insets draws as Simple.
// - Filled: a part of the image, from one edge, which is how progress bars fill.
#include <memory>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

class Texture2D;

class UIImage : public Graphic {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical };
    // Horizontal: 0 fills from the left, 1 from the right.
    // Vertical: 0 fills from the bottom, 1 from the top.
    int fillOrigin = 0;

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;  // 0..1, Filled only
    bool preserveAspect = false;
    // Sliced only: sprite pixels per canvas unit of border, and whether the
    // middle is drawn (false leaves a frame).
    float pixelsPerUnitMultiplier = 1.0f;
    bool fillCenter = true;

    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
    void SetTexture(std::shared_ptr<Texture2D> texture);
    // A picture from the asset store; logs a warning and keeps the current
    // one when it cannot be loaded. Returns whether it was loaded.
    bool SetTexture(const std::string& assetPath);
    void SetFillAmount(float amount);
    // Whether the sprite has border insets to slice by.
    bool HasBorder() const { return sprite && !sprite->border.IsZero(); }

    // The part of the rectangle inside the borders as a sliced image draws
    // them (element space, canvas units, as of the latest layout); the whole
    // rectangle for other types or without a border.
    Rect InnerRect();

    std::shared_ptr<Texture> MainTexture() const override;
    float PreferredWidth() override;
    float PreferredHeight(float width) override;

  protected:
    void OnPopulateMesh(UIMesh& mesh) override;

  private:
    // Column and row edges of the nine slices (element space) and the
    // matching texture coordinates.
    struct Slices {
        float x[4], y[4], u[4], v[4];
    };
    bool ComputeSlices(Slices& s);
    void PopulateSliced(UIMesh& mesh);
};

}  // namespace engine
