#include "debug/test_paint.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/paint/paint_canvas.h"
#include "engine/paint/texture_readback.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/time/time.h"
#include "engine/ui/label.h"
#include "game3/iron_object.h"

namespace {
constexpr float EFFECT_TIME = 1.0f;
}

bool TestPaint::IsSameColor(const engine::Color& a, const engine::Color& b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

std::string TestPaint::MaterialName() const {
    auto* r = canvas ? canvas->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
    engine::Material* m = r ? r->GetMaterial() : nullptr;
    return m ? m->name : std::string();
}

void TestPaint::Start() {
    InitPaint();
    time = 0.0f;
}

void TestPaint::InitPaint() {
    checkPixelIndexList.clear();
    if (!canvas) return;
    if (const auto& normal = IronBrush.BrushNormalTexture()) {
        const engine::Image brush = engine::texture_readback::ToImage(*normal);
        if (!brush.IsEmpty())
            answerColor = brush.At(brush.Width() / 2, brush.Height() / 2).ToColor();
    }
    auto rt = canvas->GetPaintNormalTexture(MaterialName());
    if (!rt) return;
    const auto pixels = rt->GetImage().Pixels();
    for (size_t i = 0; i < pixels.size(); ++i)
        if (!IsSameColor(pixels[i].ToColor(), answerColor))
            checkPixelIndexList.push_back(static_cast<int>(i));
}

void TestPaint::ShowDebug(const char* text) {
    if (debug) debug->text = text;
}

void TestPaint::Update() {
    if (engine::Input::GetMouseButton(0)) {
        ShowDebug("Tap");
        glm::vec3 origin{0.0f}, direction{0.0f, -1.0f, 0.0f};
        bool haveRay = true;
        if (ironObject) {
            origin = ironObject->transform().GetPosition();
        } else if (engine::Camera* camera = engine::Camera::Main()) {
            const engine::Ray ray = camera->ScreenPointToRay(engine::Input::MousePosition());
            origin = ray.origin;
            direction = ray.direction;
        } else {
            haveRay = false;
        }
        engine::RaycastHit hit;
        if (haveRay && engine::Physics::Raycast(origin, direction, hit)) {
            ShowDebug("Hit");
            if (canvas) Stroke(hit);
        }
        if (ironObject) IronBrush.rotateAngle = AroundBrush.rotateAngle = ironObject->AngleY();
    }
    time += engine::Time::DeltaTime();
    if (time >= MEASURE_INTERVAL) {
        GetPaintedAreaPercent();
        time = 0.0f;
    }
}

bool TestPaint::StrokeAt(engine::PaintBrush& brush, const engine::RaycastHit& hit) {
    switch (useMethodType) {
        case UseMethodType::WorldPoint:
            return erase ? canvas->EraseAtWorldPoint(brush, hit.point)
                         : canvas->PaintAtWorldPoint(brush, hit.point);
        case UseMethodType::NearestSurfacePoint:
            return erase ? canvas->EraseAtNearestSurface(brush, hit.point)
                         : canvas->PaintAtNearestSurface(brush, hit.point);
        case UseMethodType::DirectUV:
            return erase ? canvas->EraseAtUV(brush, hit.textureCoord)
                         : canvas->PaintAtUV(brush, hit.textureCoord);
        default:
            ShowDebug("Paint");
            return erase ? canvas->Erase(brush, hit) : canvas->Paint(brush, hit);
    }
}

void TestPaint::Stroke(const engine::RaycastHit& hit) {
    StrokeAt(IronBrush, hit);
    if (!StrokeAt(AroundBrush, hit)) engine::Log::Error("Failed to paint.");
}

float TestPaint::GetPaintedAreaPercent() {
    auto rt = canvas ? canvas->GetPaintNormalTexture(MaterialName()) : nullptr;
    if (!rt || checkPixelIndexList.empty()) return 0.0f;
    const auto pixels = rt->GetImage().Pixels();
    int count = 0;
    for (int index : checkPixelIndexList) {
        const engine::Color c = pixels[static_cast<size_t>(index)].ToColor();
        if (c.a != 0.0f && IsSameColor(c, answerColor)) ++count;
    }
    if (count < 1) return 0.0f;
    PaintPercent = std::min(
        static_cast<float>(count) / static_cast<float>(checkPixelIndexList.size()) * 100.0f,
        100.0f);
    return PaintPercent;
}

void TestPaint::PaintAllArea() {
    auto rt = canvas ? canvas->GetPaintNormalTexture(MaterialName()) : nullptr;
    if (!rt) return;
    engine::Image& image = rt->EditImage();
    const engine::Color32 answer = engine::Color32::From(answerColor);
    for (int index : checkPixelIndexList) image.Pixels()[static_cast<size_t>(index)] = answer;
    canvas->SetPaintNormalTexture(MaterialName(), rt);
}

void TestPaint::SetSpecular(float grey) {
    auto* r = canvas ? canvas->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
    engine::Material* m = r ? r->GetMaterial() : nullptr;
    if (!m) return;
    const engine::Color c{grey, grey, grey, 1.0f};
    m->SetColor("_SpecColor", c);
    // Our shaders have no specular tint: the same level lights the garment up
    // so the flash can be seen.
    m->SetColor("_EmissionColor", c);
}

engine::Sequence TestPaint::PlayClearEffect(engine::Sequence callback) {
    PaintAllArea();
    const float half = EFFECT_TIME * 0.5f;
    float s = 0.0f;
    SetSpecular(0.0f);
    co_await engine::NextFrame();
    while (s < half) {
        s += engine::Time::DeltaTime();
        SetSpecular(std::min(s / half, 1.0f));
        co_await engine::NextFrame();
    }
    s = 0.0f;
    while (s < half) {
        s += engine::Time::DeltaTime();
        SetSpecular(std::max(1.0f - s / half, 0.0f));
        co_await engine::NextFrame();
    }
    co_await std::move(callback);
}
