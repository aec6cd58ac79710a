#pragma once
// The paint sandbox's painter: a simpler forerunner of the ironing game's
// PaintManager, with an on-screen debug label. It differs from it in these
// ways: it paints the scene's own garment; it judges every pixel of the paint
// normal texture that is not already the iron's flat normal (`answerColor`)
// and counts a pixel pressed only when it matches that colour exactly (and
// is not transparent); each stroke is one dab of `IronBrush` then one of
// `AroundBrush`, both as set in the scene; it measures every 0.2 s;
// PaintAllArea presses only the judged pixels; and its clear flash runs the
// garment's "_SpecColor" from black to white and back.
#include <vector>

#include "engine/core/world.h"
#include "engine/paint/paint_brush.h"
#include "engine/render/color.h"

namespace engine {
class PaintCanvas;
class Label;
struct RaycastHit;
}  // namespace engine
class IronObject;

class TestPaint : public engine::Component {
  public:
    enum class UseMethodType {
        RaycastHitInfo = 0,
        WorldPoint = 1,
        NearestSurfacePoint = 2,
        DirectUV = 3
    };

    engine::PaintCanvas* canvas = nullptr;
    engine::Label* debug = nullptr;
    engine::PaintBrush IronBrush;
    engine::PaintBrush AroundBrush;
    UseMethodType useMethodType = UseMethodType::RaycastHitInfo;
    bool erase = false;
    IronObject* ironObject = nullptr;
    float PaintPercent = 0.0f;
    engine::Color answerColor;
    std::vector<int> checkPixelIndexList;
    float time = 0.0f;

    static constexpr float MEASURE_INTERVAL = 0.2f;

    void Start() override;
    void Update() override;

    // Finds the flat-normal colour and the pixels to judge.
    void InitPaint();
    float GetPaintedAreaPercent();
    void PaintAllArea();
    // Presses every judged pixel, flashes "_SpecColor" up and down (a second),
    // then runs `callback`.
    engine::Sequence PlayClearEffect(engine::Sequence callback);
    // Exactly the same colour: squared distance over the four channels below 1e-10.
    static bool IsSameColor(const engine::Color& a, const engine::Color& b);

  private:
    bool StrokeAt(engine::PaintBrush& brush, const engine::RaycastHit& hit);
    void Stroke(const engine::RaycastHit& hit);
    void SetSpecular(float grey);
    void ShowDebug(const char* text);
    std::string MaterialName() const;
};
