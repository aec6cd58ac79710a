#include "game5/remove_stains_controller.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/paint/paint_canvas.h"
#include "engine/paint/texture_readback.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/time/time.h"
#include "game5/create_stains.h"
#include "game5/soap_object.h"
#include "game5/stain_layer.h"
#include "minigame/garment_copy.h"

namespace {
constexpr float MEASURE_INTERVAL = 0.4f;
}

void RemoveStainsController::Awake() {
    time = 0.0f;
    clothObject = CopyRandomGarment(clothList, clothParent, "RemoveStainsController");
    if (!clothObject) return;
    canvas = clothObject->GetComponent<engine::PaintCanvas>();
    if (!canvas) return;
    engine::Ref<RemoveStainsController> self = this;
    listenedCanvas = canvas;
    initListener = canvas->AddInitializedListener([self](engine::PaintCanvas& raised) {
        if (self) self->InitPaintCanas(raised);
    });
}

void RemoveStainsController::OnDestroy() {
    preparing.Drop();
    if (engine::PaintCanvas* c = listenedCanvas.Get(); c && initListener)
        c->RemoveInitializedListener(initListener);
    initListener = 0;
}

engine::MeshRenderer* RemoveStainsController::ClothRenderer() const {
    return clothObject ? clothObject->GetComponent<engine::MeshRenderer>() : nullptr;
}

void RemoveStainsController::InitPaintCanas(engine::PaintCanvas& target) {
    // Runs once: the next initialised event comes from the clear's reset.
    target.RemoveInitializedListener(initListener);
    initListener = 0;
    engine::MeshRenderer* renderer = ClothRenderer();
    engine::Material* material = renderer ? renderer->GetMaterial() : nullptr;
    if (!material) return;
    if (createStains) {
        if (prepareStains) prepareStains(*createStains);
        createStains->GenerateStains(clothObject, stainCanvasSize);
    }
    materialName = material->name;
    auto layer = target.GetPaintMainTexture(materialName);
    if (!layer) return;
    // The cloth mask at the layer's size; without a cloth picture all of it is cloth.
    auto cloth = material->GetTexture("_SubTex");
    const int width = layer->Width(), height = layer->Height();
    judgedSetFixed = false;
    preparing.Start([mask = cloth ? std::optional<engine::Image>(cloth->GetImage()) : std::nullopt,
                     stained = layer->GetImage(), width, height, threshold = alphaThreshold]() {
        Prepared p;
        p.answerColors = !mask ? engine::Image(width, height, {255, 255, 255, 255})
                         : mask->Width() == width && mask->Height() == height
                             ? *mask
                             : mask->Scaled(width, height);
        p.layer = stained;
        p.checkPixelIndexList = stain_layer::FixJudgedTexels(p.layer, p.answerColors, threshold);
        return p;
    });
}

void RemoveStainsController::TakePrepared() {
    if (!preparing.Pending()) return;
    Prepared p = preparing.Take();
    answerColors = std::move(p.answerColors);
    checkPixelIndexList = std::move(p.checkPixelIndexList);
    if (auto layer = canvas ? canvas->GetPaintMainTexture(materialName) : nullptr)
        layer->EditImage() = std::move(p.layer);
    judgedSetFixed = true;
}

void RemoveStainsController::Update() {
    if (preparing.Ready()) TakePrepared();
    if (engine::Input::GetMouseButton(0)) {
        engine::RaycastHit hit;
        if (RaycastUnderTool(soapObject, hit))
            RemoveStains(hit.textureCoord);  // whatever was hit
        else if (soapObject)
            soapObject->isBubble = false;
    }
    time += engine::Time::DeltaTime();
    if (time >= MEASURE_INTERVAL) {
        GetPaintedAreaPercent();
        time = 0.0f;
    }
}

void RemoveStainsController::RemoveStains(glm::vec2 hitPos) {
    TakePrepared();
    auto layer = canvas ? canvas->GetPaintMainTexture(materialName) : nullptr;
    if (!layer) return;
    const engine::RectInt block =
        stain_layer::ScrubBlock({layer->Width(), layer->Height()}, hitPos);
    bool dirty = false;
    if (!block.IsEmpty())
        dirty = stain_layer::ScrubDisc(layer->EditImage(block), block, eraseValue, alphaThreshold);
    if (soapObject) soapObject->isBubble = dirty;
}

int RemoveStainsController::GetPaintAreaPixelCount(std::span<const engine::Color32> colors) const {
    return stain_layer::CountCleaned(colors, checkPixelIndexList, pixelInterval, alphaThreshold);
}

float RemoveStainsController::GetPaintedAreaPercent() {
    // Nothing is judged before the stains exist.
    TakePrepared();
    if (!judgedSetFixed) return 0.0f;
    if (checkPixelIndexList.empty()) {
        // No stain landed on the cloth: there is nothing to scrub.
        PaintPercent = 100.0f;
        return PaintPercent;
    }
    auto layer = canvas ? canvas->GetPaintMainTexture(materialName) : nullptr;
    if (!layer) return 0.0f;
    const std::span<const engine::Color32> pixels = layer->GetImage().Pixels();
    const int count = GetPaintAreaPixelCount(pixels);
    if (count < 1) return 0.0f;
    // Every judged texel clean is all of it, also where a small judged set's
    // uneven subsets would keep the share below the clear line.
    if (stain_layer::CountCleaned(pixels, checkPixelIndexList, 1, alphaThreshold) ==
        static_cast<int>(checkPixelIndexList.size())) {
        PaintPercent = 100.0f;
        return PaintPercent;
    }
    const int interval = stain_layer::EffectiveInterval(pixelInterval, checkPixelIndexList.size());
    const float perSubset =
        static_cast<float>(checkPixelIndexList.size()) / static_cast<float>(interval);
    const float p = std::min(static_cast<float>(count) / perSubset * 100.0f, 100.0f);
    PaintPercent = p;
    return p;
}

void RemoveStainsController::PaintAllArea() {
    if (canvas) canvas->ResetPaint();
}

engine::Sequence RemoveStainsController::PlayClearEffect(engine::Sequence callback) {
    PaintAllArea();
    co_await std::move(callback);
}
