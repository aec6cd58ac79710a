#pragma once
// The heart of the ironing game: it lays out the chosen garment, turns the
// iron's passes into brush strokes that press the flat normal into the
// garment's wrinkled normal map, measures every 0.4 s how much of the cloth is
// pressed (PaintPercent, 0..100), and at the end presses everything at once
// and flashes the garment.
#include <string>
#include <vector>

#include "engine/core/background_task.h"
#include "engine/core/world.h"
#include "engine/paint/paint_brush.h"
#include "engine/paint/ring_brush.h"
#include "engine/render/color.h"
#include "engine/render/image.h"

namespace engine {
class PaintCanvas;
class MeshRenderer;
class Texture;
struct RaycastHit;
}  // namespace engine
class IronObject;

class PaintManager : public engine::Component {
  public:
    enum class UseMethodType {
        RaycastHitInfo = 0,
        WorldPoint = 1,
        NearestSurfacePoint = 2,
        DirectUV = 3
    };

    std::vector<engine::Prefab> clothList;
    engine::Transform* clothParent = nullptr;
    // Its normal texture defines the pressed colour; colour, scale, normal
    // blend and angle are rewritten on every stroke.
    engine::PaintBrush IronBrush;
    UseMethodType useMethodType = UseMethodType::RaycastHitInfo;
    bool erase = false;
    IronObject* ironObject = nullptr;
    glm::vec2 judgmentSize{0.0f, 0.0f};
    engine::Color startBrushColor = engine::Color::White();
    engine::Color endBrushColor = engine::Color::White();
    float startBrushScale = 0.1f;
    float endBrushScale = 0.15f;
    float startNormalBlend = 1.0f;
    float endNormalBlend = 0.02f;
    int aroundBrushCount = 10;
    float PaintPercent = 0.0f;  // written by the measurement only
    engine::Color answerColor;
    std::vector<int> checkPixelIndexList;
    float time = 0.0f;
    engine::PaintCanvas* canvas = nullptr;
    int pixelInterval = 0;
    float colorThreshold = 0.08f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Measures now. 0 (PaintPercent unchanged) while nothing judged is
    // pressed or before the judged set is fixed; 100 when the garment had no
    // wrinkle to judge (a missing or flat normal map: an error names it).
    float GetPaintedAreaPercent();
    // Presses the whole garment, flashes its emission up and down, then runs
    // `callback` and ends with it.
    engine::Sequence PlayClearEffect(engine::Sequence callback);
    void PaintAllArea();

    // The garment copy and the name of its material.
    engine::GameObject* Cloth() const { return cloth; }
    const std::string& MaterialName() const { return materialName; }
    // Whether the judged set is fixed, taking it from the work that fixes
    // it beside the start screen (waiting for it if need be).
    bool IsJudgedSetFixed() {
        TakePrepared();
        return judgedSetFixed;
    }

    // Read-backs (the images belong to the caller).
    static engine::Image ToImage(const engine::Texture& texture);
    static engine::Image ResizeTexture(const engine::Texture& source, int width, int height);
    static std::vector<engine::Color> GetPixels(const engine::Texture& texture);
    static bool IsSimilarColor(const engine::Color& color1, const engine::Color& color2,
                               float threshold);

  private:
    void InitPaintCanas();
    int canvasListener = 0;
    engine::Ref<engine::PaintCanvas> listenedCanvas;  // may go first at unload
    void Stroke(engine::PaintCanvas& target, const engine::RaycastHit& hit);
    bool StrokeAt(engine::PaintCanvas& target, const engine::PaintBrush& brush,
                  const engine::RaycastHit& hit);
    // The first stroke and its rings, in order.
    std::vector<engine::RingDab> StrokeDabs() const;
    // The iron's brush set as for one of them.
    void Take(const engine::RingDab& dab);
    // The first stroke and its rings as few brushes, made again when the
    // settings, the brush's pictures or the target's size change.
    std::vector<engine::PaintBrush>& RingBrushesFor(engine::PaintCanvas& target);
    engine::MeshRenderer* ClothRenderer() const;
    void SetEmission(const engine::Color& color);

    engine::GameObject* cloth = nullptr;
    std::string materialName;
    bool judgedSetFixed = false;
    struct RingKey {
        std::vector<engine::RingDab> dabs;
        const engine::Image* picture = nullptr;  // the brush's, as last set
        const engine::Image* normalPicture = nullptr;
        int mainWidth = 0, normalWidth = 0;
        engine::Color color;
        bool operator==(const RingKey&) const = default;
    };
    RingKey ringKey;
    std::vector<engine::PaintBrush> ringBrushes;
    RingKey RingKeyFor(engine::PaintCanvas& target) const;

    // The judged set and the folded rings, worked out off the main thread
    // from InitPaintCanas on; taken at the first stroke or measurement at
    // the latest.
    struct Prepared {
        std::vector<int> checkPixelIndexList;
        bool folded = false;
        RingKey ringKey;
        std::vector<engine::PaintBrush> ringBrushes;
    };
    engine::BackgroundTask<Prepared> preparing;
    void TakePrepared();
};
