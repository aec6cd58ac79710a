#include "game3/paint_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/paint/paint_canvas.h"
#include "engine/paint/ring_brush.h"
#include "engine/paint/texture_readback.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/time/time.h"
#include "game3/iron_object.h"
#include "game3/pressed_pixels.h"
#include "minigame/garment_copy.h"

namespace {

constexpr float MEASURE_INTERVAL = 0.4f;
constexpr float EFFECT_TIME = 1.0f;
const engine::Color MIN_COLOR{0.0f, 0.0f, 0.0f, 1.0f};
const engine::Color MAX_COLOR{0.8f, 0.8f, 0.8f, 1.0f};

float MaxComponent(const engine::Color& c) {
    return std::max({c.r, c.g, c.b});
}

bool SameRgb(const engine::Color& a, const engine::Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

engine::Color Lerp(const engine::Color& a, const engine::Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace

void PaintManager::Awake() {
    cloth = CopyRandomGarment(clothList, clothParent, "PaintManager");
    if (cloth) canvas = cloth->GetComponent<engine::PaintCanvas>();
}

void PaintManager::Start() {
    time = 0.0f;
    if (!canvas || canvas->IsInitialized()) {
        InitPaintCanas();
        return;
    }
    // The canvas makes its targets once the garment's pictures are decoded.
    engine::Ref<PaintManager> self = this;
    listenedCanvas = canvas;
    canvasListener = canvas->AddInitializedListener([self](engine::PaintCanvas& raised) {
        if (!self) return;
        raised.RemoveInitializedListener(self->canvasListener);
        self->canvasListener = 0;
        self->InitPaintCanas();
    });
}

void PaintManager::OnDestroy() {
    preparing.Drop();
    if (engine::PaintCanvas* c = listenedCanvas.Get(); c && canvasListener)
        c->RemoveInitializedListener(canvasListener);
    canvasListener = 0;
}

engine::MeshRenderer* PaintManager::ClothRenderer() const {
    return cloth ? cloth->GetComponent<engine::MeshRenderer>() : nullptr;
}

void PaintManager::InitPaintCanas() {
    if (!canvas || !ClothRenderer()) return;
    if (IronBrush.BrushNormalTexture()) {
        const engine::Image brush = ToImage(*IronBrush.BrushNormalTexture());
        if (!brush.IsEmpty())
            answerColor = brush.At(brush.Width() / 2, brush.Height() / 2).ToColor();
    }
    canvas->ResetPaint();
    engine::Material* material = ClothRenderer()->GetMaterial();
    materialName = material ? material->name : "";
    auto own = canvas->GetMainTexture(materialName);
    auto rt = canvas->GetPaintNormalTexture(materialName);
    if (!rt) return;
    const int width = rt->Width(), height = rt->Height();
    const float samples = judgmentSize.x * judgmentSize.y;
    const float interval = static_cast<float>(width) * static_cast<float>(height) / samples;
    if (!(interval >= 1.0f) || !std::isfinite(interval)) {
        // A judgment grid finer than the texture (or none) would give a step
        // of 0 and never end: every pixel is judged instead.
        engine::Log::Warning(
            "judgmentSize asks for more pixels than the garment has; every pixel is judged");
        pixelInterval = 1;
    } else {
        pixelInterval = static_cast<int>(interval);
    }
    // The scans of the judged set and the folding of the iron's rings take
    // milliseconds: worked out on copies beside the start screen, not in this
    // frame nor at the first press.
    judgedSetFixed = false;
    checkPixelIndexList.clear();
    const bool folds = engine::FoldsIntoRing(IronBrush);
    engine::PaintBrush brush = IronBrush;
    brush.color = startBrushColor;
    preparing.Start([main = own ? std::optional<engine::Image>(own->GetImage()) : std::nullopt,
                     normal = rt->GetImage(), width, height, interval = pixelInterval,
                     answer = answerColor, threshold = colorThreshold, folds, brush,
                     key = folds ? RingKeyFor(*canvas) : RingKey{}]() {
        Prepared p;
        // No main picture: the whole texture counts as cloth.
        const engine::Image mainColors = !main ? engine::Image(width, height, {255, 255, 255, 255})
                                         : main->Width() == width && main->Height() == height
                                             ? *main
                                             : main->Scaled(width, height);
        p.checkPixelIndexList = pressed_pixels::CheckIndexList(mainColors.Pixels(), normal.Pixels(),
                                                               interval, answer, threshold);
        if (folds) {
            p.folded = true;
            p.ringBrushes =
                engine::MakeRingBrushes(brush, key.dabs, key.mainWidth, key.normalWidth);
            p.ringKey = key;
        }
        return p;
    });
}

void PaintManager::TakePrepared() {
    if (!preparing.Pending()) return;
    Prepared p = preparing.Take();
    checkPixelIndexList = std::move(p.checkPixelIndexList);
    if (p.folded) {
        ringBrushes = std::move(p.ringBrushes);
        ringKey = std::move(p.ringKey);
    }
    judgedSetFixed = true;
    if (checkPixelIndexList.empty()) {
        engine::Material* material = ClothRenderer() ? ClothRenderer()->GetMaterial() : nullptr;
        // Nothing left to press would leave the game at 0 % for ever.
        auto normalMap = material ? material->GetTexture("_BumpMap") : nullptr;
        engine::Log::Error("Nothing to iron on the garment " + materialName + ": its normal map " +
                           (normalMap ? normalMap->name + " is already flat" : "is missing") +
                           "; the garment counts as pressed");
    }
}

void PaintManager::Update() {
    if (preparing.Ready()) TakePrepared();
    if (engine::Input::GetMouseButton(0)) {
        engine::RaycastHit hit;
        if (RaycastUnderTool(ironObject, hit))
            if (auto* target =
                    hit.gameObject ? hit.gameObject->GetComponent<engine::PaintCanvas>() : nullptr)
                Stroke(*target, hit);
        if (ironObject) IronBrush.rotateAngle = ironObject->AngleY();
    }
    time += engine::Time::DeltaTime();
    if (time >= MEASURE_INTERVAL) {
        GetPaintedAreaPercent();
        time = 0.0f;
    }
}

bool PaintManager::StrokeAt(engine::PaintCanvas& target, const engine::PaintBrush& brush,
                            const engine::RaycastHit& hit) {
    switch (useMethodType) {
        case UseMethodType::WorldPoint:
            return erase ? target.EraseAtWorldPoint(brush, hit.point)
                         : target.PaintAtWorldPoint(brush, hit.point);
        case UseMethodType::NearestSurfacePoint:
            return erase ? target.EraseAtNearestSurface(brush, hit.point)
                         : target.PaintAtNearestSurface(brush, hit.point);
        case UseMethodType::DirectUV:
            return erase ? target.EraseAtUV(brush, hit.textureCoord)
                         : target.PaintAtUV(brush, hit.textureCoord);
        default:
            return erase ? target.Erase(brush, hit) : target.Paint(brush, hit);
    }
}

std::vector<engine::RingDab> PaintManager::StrokeDabs() const {
    // The first stroke, then the rings: wider and softer, a full-strength
    // centre with a soft edge.
    const bool blends = useMethodType != UseMethodType::NearestSurfacePoint;
    const float firstBlend = blends ? 1.0f : IronBrush.NormalBlend();
    std::vector<engine::RingDab> dabs{
        {startBrushScale, startBrushColor.a, startBrushColor.a * firstBlend}};
    for (int i = 1; i <= aroundBrushCount; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(aroundBrushCount);
        const float a = startBrushColor.a + (endBrushColor.a - startBrushColor.a) * t;
        const float blend =
            std::clamp(startNormalBlend + (endNormalBlend - startNormalBlend) * t, 0.0f, 1.0f);
        dabs.push_back({startBrushScale + (endBrushScale - startBrushScale) * t, a, a * blend});
    }
    for (engine::RingDab& d : dabs) {
        d.colorStrength = std::clamp(d.colorStrength, 0.0f, 1.0f);
        d.normalStrength = std::clamp(d.normalStrength, 0.0f, 1.0f);
    }
    return dabs;
}

PaintManager::RingKey PaintManager::RingKeyFor(engine::PaintCanvas& target) const {
    const auto main = target.GetPaintMainTexture(materialName);
    const auto normal = target.GetPaintNormalTexture(materialName);
    RingKey key{StrokeDabs(),
                IronBrush.ShapeFor(0.0f),
                IronBrush.NormalShapeFor(0.0f),
                main && target.paintMainTexture ? main->Width() : 0,
                normal && target.paintNormalMap ? normal->Width() : 0,
                startBrushColor};
    key.color.a = 1.0f;
    return key;
}

std::vector<engine::PaintBrush>& PaintManager::RingBrushesFor(engine::PaintCanvas& target) {
    TakePrepared();
    RingKey key = RingKeyFor(target);
    if (ringBrushes.empty() || !(ringKey == key)) {
        IronBrush.color = startBrushColor;
        ringBrushes = engine::MakeRingBrushes(IronBrush, key.dabs, key.mainWidth, key.normalWidth);
        ringKey = std::move(key);
    }
    return ringBrushes;
}

void PaintManager::Stroke(engine::PaintCanvas& target, const engine::RaycastHit& hit) {
    if (useMethodType == UseMethodType::DirectUV &&
        (!hit.collider || hit.collider->GetType() != engine::ColliderType::Mesh))
        engine::Log::Warning("The ray cast may give unexpected results without a collision mesh");
    IronBrush.color = startBrushColor;
    if (engine::FoldsIntoRing(IronBrush)) {
        // The centre and its rings, folded: two dabs a frame.
        bool first = true;
        for (engine::PaintBrush& ring : RingBrushesFor(target)) {
            ring.rotateAngle = IronBrush.rotateAngle;
            if (!StrokeAt(target, ring, hit) && first) {
                engine::Log::Error("Failed to paint.");
                break;
            }
            first = false;
        }
        // The iron's brush is left as after its last ring.
        if (!ringKey.dabs.empty()) Take(ringKey.dabs.back());
        return;
    }
    const std::vector<engine::RingDab> dabs = StrokeDabs();
    for (size_t i = 0; i < dabs.size(); ++i) {
        Take(dabs[i]);
        if (!StrokeAt(target, IronBrush, hit) && i == 0) {
            engine::Log::Error("Failed to paint.");
            return;
        }
    }
}

void PaintManager::Take(const engine::RingDab& dab) {
    IronBrush.color.a = dab.colorStrength;
    IronBrush.SetScale(dab.scale);
    IronBrush.SetNormalBlend(dab.colorStrength > 0.0f ? dab.normalStrength / dab.colorStrength
                                                      : 0.0f);
}

float PaintManager::GetPaintedAreaPercent() {
    TakePrepared();
    if (!judgedSetFixed) return 0.0f;
    if (checkPixelIndexList.empty()) {
        PaintPercent = 100.0f;
        return PaintPercent;
    }
    auto rt = canvas ? canvas->GetPaintNormalTexture(materialName) : nullptr;
    if (!rt) return 0.0f;
    // Counted straight from the target's pixels: the same verdicts as grouping
    // the judged colours first, without copying the texture.
    const int count = pressed_pixels::CountPressed(rt->GetImage().Pixels(), checkPixelIndexList,
                                                   answerColor, colorThreshold);
    if (count < 1) return 0.0f;
    const float p = std::min(
        static_cast<float>(count) / static_cast<float>(checkPixelIndexList.size()) * 100.0f,
        100.0f);
    PaintPercent = p;
    return p;
}

void PaintManager::PaintAllArea() {
    auto rt = canvas ? canvas->GetPaintNormalTexture(materialName) : nullptr;
    if (!rt) return;
    rt->EditImage().Fill(engine::Color32::From(answerColor));
    canvas->SetPaintNormalTexture(materialName, rt);
}

void PaintManager::SetEmission(const engine::Color& color) {
    if (engine::MeshRenderer* r = ClothRenderer())
        if (engine::Material* m = r->GetMaterial()) m->SetColor("_EmissionColor", color);
}

engine::Sequence PaintManager::PlayClearEffect(engine::Sequence callback) {
    PaintAllArea();
    float s = 0.0f;
    engine::Color e{0.0f, 0.0f, 0.0f, 1.0f};
    SetEmission(e);
    co_await engine::NextFrame();
    // Up to the brightest flash...
    while (true) {
        if (SameRgb(e, MAX_COLOR)) {
            s = 0.0f;
            e = MAX_COLOR;
            SetEmission(e);
            co_await engine::NextFrame();
            break;
        }
        s += engine::Time::DeltaTime();
        e = Lerp(e, MAX_COLOR, s / (EFFECT_TIME * 0.5f));
        if (MaxComponent(e) >= MaxComponent(MAX_COLOR)) e = MAX_COLOR;
        SetEmission(e);
        co_await engine::NextFrame();
    }
    // ... and back down, then the result.
    while (true) {
        if (SameRgb(e, MIN_COLOR)) {
            e = MIN_COLOR;
            SetEmission(e);
            co_await std::move(callback);
            co_return;
        }
        s += engine::Time::DeltaTime();
        e = Lerp(e, MIN_COLOR, s / (EFFECT_TIME * 0.5f));
        if (MaxComponent(e) <= MaxComponent(MIN_COLOR)) e = MIN_COLOR;
        SetEmission(e);
        co_await engine::NextFrame();
    }
}

engine::Image PaintManager::ToImage(const engine::Texture& texture) {
    return engine::texture_readback::ToImage(texture);
}

engine::Image PaintManager::ResizeTexture(const engine::Texture& source, int width, int height) {
    return engine::texture_readback::Resized(source, width, height);
}

std::vector<engine::Color> PaintManager::GetPixels(const engine::Texture& texture) {
    return engine::texture_readback::Pixels(texture);
}

bool PaintManager::IsSimilarColor(const engine::Color& color1, const engine::Color& color2,
                                  float threshold) {
    return pressed_pixels::IsSimilarColor(color1, color2, threshold);
}
