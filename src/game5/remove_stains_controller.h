#pragma once
// The heart of the stain game. It lays out the chosen garment, has the stains
// made once the garment's painting is ready, fixes the stain texels to judge,
// scrubs the stain layer under the soap while the finger is held (alpha only,
// a disc of 20 texels' radius), tells the soap whether it scrubs dirt, and
// measures every 0.4 s how much of the dirt is gone (PaintPercent, 0..100).
// At the clear every stain goes at once.
//
// A scrub edits the stain layer's texels in place, only inside its 40 × 40
// block, and marks that block for upload: its cost grows with the block, not
// with the layer.
#include <functional>
#include <glm/vec2.hpp>
#include <span>
#include <string>
#include <vector>

#include "engine/core/background_task.h"
#include "engine/core/world.h"
#include "engine/render/color.h"
#include "engine/render/image.h"

namespace engine {
class PaintCanvas;
class MeshRenderer;
}  // namespace engine
class CreateStains;
class SoapObject;

class RemoveStainsController : public engine::Component {
  public:
    std::vector<engine::Prefab> clothList;
    engine::Transform* clothParent = nullptr;
    SoapObject* soapObject = nullptr;       // the scrub ray's origin; told about dirt
    glm::vec2 stainCanvasSize{0.0f, 0.0f};  // texels of the stain layer
    float eraseValue = 1.0f;                // alpha taken off per scrub
    CreateStains* createStains = nullptr;
    float alphaThreshold = 0.3f;           // above: dirt; at or below: clean
    int pixelInterval = 2;                 // interleaved subsets of the judged texels
    float PaintPercent = 0.0f;             // written by the measurement only
    engine::Image answerColors;            // the cloth mask at the layer's size
    std::vector<int> checkPixelIndexList;  // judged texels, ascending
    float time = 0.0f;
    engine::PaintCanvas* canvas = nullptr;
    engine::GameObject* clothObject = nullptr;
    // Called just before the stains are made (the scene sets the stage's
    // number and size of stains there); optional.
    std::function<void(CreateStains&)> prepareStains;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Measures now. 0 (PaintPercent unchanged) while no judged texel is clean
    // or before the judged set is fixed; 100 when the garment had no stain.
    float GetPaintedAreaPercent();
    // Removes every stain at once, then runs `callback` and ends with it.
    engine::Sequence PlayClearEffect(engine::Sequence callback);
    // The painting goes back to the material's own (clean) main texture.
    void PaintAllArea();

    // One scrub at texture coordinate `hitPos` (0..1).
    void RemoveStains(glm::vec2 hitPos);
    // The cleaned count of the worst interleaved subset of the judged texels.
    int GetPaintAreaPixelCount(std::span<const engine::Color32> colors) const;

    // Whether the judged set is fixed, taking it from the work that fixes it
    // beside the start screen (waiting for it if need be).
    bool IsJudgedSetFixed() {
        TakePrepared();
        return judgedSetFixed;
    }
    const std::string& MaterialName() const { return materialName; }

  private:
    void InitPaintCanas(engine::PaintCanvas& target);
    engine::MeshRenderer* ClothRenderer() const;

    std::string materialName;
    engine::Ref<engine::PaintCanvas> listenedCanvas;  // may go first at unload
    int initListener = 0;
    bool judgedSetFixed = false;

    // The cloth mask at the layer's size, the layer with the stain paint off
    // the cloth cleared, and the judged texels: full-texture scans worked out
    // off the main thread from InitPaintCanas on, taken when ready or at the
    // first scrub or measurement.
    struct Prepared {
        engine::Image answerColors;
        engine::Image layer;
        std::vector<int> checkPixelIndexList;
    };
    engine::BackgroundTask<Prepared> preparing;
    void TakePrepared();
};
