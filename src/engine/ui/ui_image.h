#pragma once
// A UI image: a sprite (or a whole texture) tinted by the colour, or flat
// colour without one. Filled images show a part of themselves, from one edge,
// which is how progress bars fill.
#include <memory>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

class Texture2D;

class UIImage : public Graphic {
  public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical };
    // Horizontal: 0 fills from the left, 1 from the right.
    // Vertical: 0 fills from the bottom, 1 from the top.
    int fillOrigin = 0;

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;  // 0..1, Filled only
    bool preserveAspect = false;

    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
    void SetTexture(std::shared_ptr<Texture2D> texture);
    // A picture from the asset store; logs a warning and keeps the current
    // one when it cannot be loaded. Returns whether it was loaded.
    bool SetTexture(const std::string& assetPath);
    void SetFillAmount(float amount);

    std::shared_ptr<Texture> MainTexture() const override;
    float PreferredWidth() override;
    float PreferredHeight(float width) override;

  protected:
    void OnPopulateMesh(UIMesh& mesh) override;
};

}  // namespace engine
