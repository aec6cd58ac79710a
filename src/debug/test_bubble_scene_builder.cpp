// Scene "TestBubble": bubbles to blow at a spot (exactly there, or a little
// off) and a ball to roll through them; each "Move ball" before the ball is
// back makes it faster. The count of bubbles shows at the top left.
#include "debug/debug_ui.h"
#include "debug/effect_sandboxes.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_image.h"
#include "ui/ui_factory.h"

void BuildTestBubbleScene(engine::Scene&) {
    debug_ui::SandboxCamera({0.0f, 5.5f, 9.5f}, {32.0f, 180.0f, 0.0f}, {0.3f, 0.36f, 0.45f, 1.0f});
    engine::GameObject* board =
        debug_ui::MeshObject("Board", engine::MeshPrimitives::Plane(6, 12, 1, 1),
                             debug_ui::PlainMaterial({0.5f, 0.6f, 0.7f, 1.0f}), {0, 0, -1});
    auto* boardCollider = board->AddComponent<engine::BoxCollider>();
    boardCollider->size = {6, 0.2f, 12};
    boardCollider->center = {0, -0.1f, 0};
    engine::GameObject* ballStart = engine::CreateGameObject("BallPosition");
    ballStart->transform.localPosition = {0, 0.4f, 4};
    engine::GameObject* ball =
        debug_ui::MeshObject("Ball", engine::MeshPrimitives::Sphere(0.4f, 24, 12),
                             debug_ui::PlainMaterial({1.0f, 0.45f, 0.42f, 1.0f}), {0, 0.4f, 4});
    engine::GameObject* bubbleAt = engine::CreateGameObject("BubblePosition");
    bubbleAt->transform.localPosition = {0, 1.5f, 0};
    engine::GameObject* bubbles = engine::CreateGameObject("Bubbles");

    engine::GameObject* viewObject = engine::CreateGameObject("BubbleParticleTestView");
    auto* view = viewObject->AddComponent<BubbleParticleTestView>();
    view->board = board;
    view->ball = ball;
    view->ballPosition = ballStart;
    view->bubbleRoot = &bubbles->transform;
    view->bubblePosition = bubbleAt;
    view->bubbleObject = [](engine::Transform* parent) {
        auto soap = std::make_shared<engine::Material>("Unlit/Transparent", "bubble");
        soap->SetMainColor({0.8f, 0.95f, 1.0f, 0.45f});
        engine::GameObject* b = debug_ui::MeshObject(
            "Bubble", engine::MeshPrimitives::Sphere(0.22f, 16, 8), soap, {0, 0, 0}, parent);
        b->AddComponent<engine::SphereCollider>()->radius = 0.22f;
        auto* body = b->AddComponent<engine::Rigidbody>();
        body->mass = 0.05f;
        body->drag = 2.0f;
        auto* bubble = b->AddComponent<BubbleObject>();
        bubble->rBody = body;
        b->AddComponent<TimedLife>()->seconds = 10.0f;
        b->SetActive(false);
        return b;
    };

    engine::GameObject* canvas =
        debug_ui::SandboxCanvas("BUBBLE SANDBOX", "Blow bubbles, roll the ball");
    // The count sits on its own plate at the top left, under the title and
    // clear of the middle of the board, where the ball rolls.
    using namespace ui_factory;
    engine::UIImage* plate = Image(canvas, "BubbleCounter", "Textures/UI/panel_dark", {0.0f, 1.0f},
                                   {40, -365}, {380, 90});
    Text(&plate->gameObject(), "Caption", "Bubbles", 40.0f, palette::White, {0.0f, 0.5f}, {40, 0},
         {200, 80}, engine::TextAnchor::MiddleLeft);
    view->bubbleCountText =
        Text(&plate->gameObject(), "BubbleCount", "0", 56.0f, palette::Sun, {1.0f, 0.5f}, {-40, 0},
             {120, 80}, engine::TextAnchor::MiddleRight);
    debug_ui::SandboxButton(canvas, "Bubble", {0.5f, 0.0f}, {-230, 330},
                            [view] { view->OnClickBubbleButton(); });
    debug_ui::SandboxButton(canvas, "Add bubble", {0.5f, 0.0f}, {230, 330},
                            [view] { view->OnClickAddBubbleButton(); });
    debug_ui::SandboxButton(canvas, "Move ball", {0.5f, 0.0f}, {0, 170},
                            [view] { view->OnClickMoveBallButton(); });
}
