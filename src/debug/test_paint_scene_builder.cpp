// Scene "TestPaint": one wrinkled shirt on a board seen from straight above
// and a plain iron to drag over it. The painter presses with one iron dab and
// one soft dab around it per frame; the debug label says what the last frame
// did (Tap, Hit, Paint) and the readout what share is pressed.
#include <fmt/format.h>

#include "debug/debug_ui.h"
#include "debug/test_paint.h"
#include "engine/paint/paint_canvas.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/label.h"
#include "game3/iron_object.h"
#include "ui/ui_factory.h"

namespace {

constexpr float CLOTH_SIZE = 4.0f;
constexpr float IRON_RADIUS = 0.35f;
// Canvas units: the title and hint along the top, the readouts above the buttons.
constexpr float TITLE_BAND = 350.0f;
constexpr float DEBUG_LABEL_Y = 560.0f;
const char* MODE_NAMES[] = {"RaycastHitInfo", "WorldPoint", "NearestSurfacePoint", "DirectUV"};

engine::Sequence Nothing() {
    co_return;
}

engine::GameObject* Shirt() {
    auto mesh = engine::MeshPrimitives::Plane(CLOTH_SIZE, CLOTH_SIZE, 24, 24);
    auto material = std::make_shared<engine::Material>("Cloth", "shirt");
    material->SetMainTexture(engine::Texture2D::Load("Textures/Garments/shirt", true));
    material->SetTexture("_BumpMap",
                         engine::Texture2D::Load("Textures/Garments/shirt_normal", true));
    material->SetFloat("_BumpScale", 1.6f);
    engine::GameObject* o = debug_ui::MeshObject("Shirt", mesh, material, {0.0f, 0.03f, 0.0f});
    engine::CollisionMesh collision;
    collision.positions = mesh->vertices;
    collision.indices = mesh->GetTriangles(0);
    collision.uvs = mesh->uv;
    o->AddComponent<engine::MeshCollider>()->SetMesh(collision);
    o->AddComponent<engine::PaintCanvas>()->paintMainTexture = false;
    return o;
}

IronObject* Iron() {
    engine::GameObject* iron = engine::CreateGameObject("Iron");
    iron->transform.localPosition = {0.0f, 0.6f, -1.4f};
    engine::GameObject* visual = debug_ui::MeshObject(
        "Visual", engine::MeshPrimitives::Capsule(IRON_RADIUS, 1.1f, 20, 6),
        debug_ui::PlainMaterial({0.85f, 0.35f, 0.3f, 1.0f}), {0.0f, -0.3f, 0.0f}, &iron->transform);
    visual->transform.localScale = {1.0f, 0.35f, 1.0f};
    engine::GameObject* area = engine::CreateGameObject("DragArea");
    area->transform.localScale = {CLOTH_SIZE, CLOTH_SIZE, 1.0f};
    auto* handler = iron->AddComponent<IronObject>();
    handler->root = visual;
    handler->dragArea = area;
    return handler;
}

}  // namespace

void BuildTestPaintScene(engine::Scene&) {
    using namespace ui_factory;
    engine::GameObject* camera = debug_ui::SandboxCamera({0.0f, 10.0f, 0.0f}, {90.0f, 0.0f, 0.0f},
                                                         {0.35f, 0.42f, 0.5f, 1.0f});
    debug_ui::MeshObject("Board", engine::MeshPrimitives::Plane(14.0f, 20.0f, 1, 1),
                         debug_ui::PlainMaterial({0.9f, 0.9f, 0.85f, 1.0f}), {0.0f, -0.02f, 0.0f});
    engine::GameObject* shirt = Shirt();

    engine::GameObject* painterObject = engine::CreateGameObject("TestPaint");
    auto* painter = painterObject->AddComponent<TestPaint>();
    painter->canvas = shirt->GetComponent<engine::PaintCanvas>();
    painter->ironObject = Iron();
    painter->IronBrush.SetBrushTexture(engine::Texture2D::Load("Textures/Brushes/iron_brush"));
    painter->IronBrush.SetBrushNormalTexture(
        engine::Texture2D::Load("Textures/Brushes/iron_brush_normal"));
    painter->IronBrush.SetScale(0.22f);
    painter->AroundBrush = painter->IronBrush;
    painter->AroundBrush.SetScale(0.32f);
    painter->AroundBrush.SetNormalBlend(0.15f);
    painter->AroundBrush.color.a = 0.5f;

    engine::GameObject* canvas =
        debug_ui::SandboxCanvas("PAINT SANDBOX", "Drag the iron over the shirt");
    painter->debug =
        Text(canvas, "Debug", "", 48.0f, palette::Sun, {0.5f, 0.0f}, {0, DEBUG_LABEL_Y}, {600, 80});
    painter->debug->outline = 4.0f;
    painter->debug->outlineColor = palette::Ink;
    // Wherever the iron goes on its area, it stays between the title and the readouts.
    auto* framing = camera->AddComponent<TopDownFraming>();
    const float reach = CLOTH_SIZE * 0.5f + IRON_RADIUS + 0.1f;
    framing->areaMin = {-reach, -reach};
    framing->areaMax = {reach, reach};
    framing->topUnits = TITLE_BAND;
    framing->bottomUnits = DEBUG_LABEL_Y + 80 + 20;
    framing->canvas = canvas;
    debug_ui::Readout(canvas, 470, [painter] {
        return fmt::format("Pressed {:.1f}% of {} pixels  ({}{})", painter->PaintPercent,
                           painter->checkPixelIndexList.size(),
                           MODE_NAMES[static_cast<int>(painter->useMethodType)],
                           painter->erase ? ", erasing" : "");
    });
    debug_ui::SandboxButton(canvas, "Mode", {0.5f, 0.0f}, {-230, 330}, [painter] {
        painter->useMethodType = static_cast<TestPaint::UseMethodType>(
            (static_cast<int>(painter->useMethodType) + 1) % 4);
    });
    debug_ui::SandboxButton(canvas, "Erase", {0.5f, 0.0f}, {230, 330},
                            [painter] { painter->erase = !painter->erase; });
    debug_ui::SandboxButton(canvas, "Press all", {0.5f, 0.0f}, {-230, 170}, [painter] {
        painter->StartSequence(painter->PlayClearEffect(Nothing()));
    });
    debug_ui::SandboxButton(canvas, "Reset", {0.5f, 0.0f}, {230, 170}, [painter] {
        painter->canvas->ResetPaint();
        painter->InitPaint();
        painter->PaintPercent = 0.0f;
    });
}
