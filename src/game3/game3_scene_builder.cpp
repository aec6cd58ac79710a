// Scene "Game3_IronTheLaundry": a crumpled garment lies on an ironing board
// seen from above; the player slides the iron over it until it is pressed.
//
// World layout: the board lies along world z (up the screen) at y = 0; the
// garment is a 4 × 4 sheet on it, its picture's top toward +z, so a texture's
// v runs along +z and u along +x, and the iron's yaw (from +z toward +x) is
// the brush's clockwise turn. The camera looks down from 10 units away, so a
// finger's move maps about one to one onto the iron's move.
#include "core/game_setting_asset.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/paint/paint_canvas.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game3/game3_scene.h"
#include "game3/game3_views.h"
#include "game3/iron_object.h"
#include "game3/paint_manager.h"
#include "game3/praise_text_manager.h"
#include "minigame/effect_factory.h"
#include "ui/option_view_builder.h"
#include "ui/ui_factory.h"

using namespace ui_factory;

namespace {

constexpr float CLOTH_SIZE = 4.0f;
constexpr float BOARD_TOP = 0.0f;
constexpr float IRON_SCALE = 0.9f;

std::shared_ptr<engine::Material> Textured(const char* shader, const std::string& texture,
                                           const std::string& name) {
    auto m = std::make_shared<engine::Material>(shader, name);
    m->SetMainTexture(engine::Texture2D::Load(texture));
    return m;
}

std::shared_ptr<engine::Material> Plain(engine::Color color, float gloss = 0.35f) {
    auto m = std::make_shared<engine::Material>("Standard");
    m->SetMainColor(color);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

engine::GameObject* MeshObject(const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                               std::shared_ptr<engine::Material> material, glm::vec3 position,
                               engine::Transform* parent = nullptr) {
    engine::GameObject* o = engine::CreateGameObject(name, parent);
    o->transform.localPosition = position;
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(std::move(material));
    return o;
}

engine::CollisionMesh CollisionOf(const engine::Mesh& mesh) {
    engine::CollisionMesh c;
    c.positions = mesh.vertices;
    c.indices = mesh.GetTriangles(0);
    c.uvs = mesh.uv;
    return c;
}

// A garment template: a sheet with the garment picture, its wrinkle normal
// map, a collision mesh for the iron's ray and a canvas that paints the map.
engine::Prefab Garment(const std::string& name) {
    return [name](engine::Transform* parent) {
        engine::GameObject* o = engine::CreateGameObject(name, parent);
        o->transform.localPosition = {0.0f, 0.03f, 0.0f};
        auto mesh = engine::MeshPrimitives::Plane(CLOTH_SIZE, CLOTH_SIZE, 24, 24);
        auto material = std::make_shared<engine::Material>("Cloth", name);
        material->SetMainTexture(engine::Texture2D::Load("Textures/Garments/" + name));
        material->SetTexture("_BumpMap",
                             engine::Texture2D::Load("Textures/Garments/" + name + "_normal"));
        material->SetFloat("_BumpScale", 1.6f);
        material->SetFloat("_Glossiness", 0.3f);
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = mesh;
        r->SetSharedMaterial(material);
        o->AddComponent<engine::MeshCollider>()->SetMesh(CollisionOf(*mesh));
        auto* canvas = o->AddComponent<engine::PaintCanvas>();
        canvas->paintMainTexture = false;  // the iron presses, it doesn't colour
        return o;
    };
}

std::shared_ptr<engine::AnimatorController> IronAnimations() {
    // While moving the iron rocks gently on its sole.
    auto idle = std::make_shared<engine::AnimationClip>("Idle", 0.2f, false);
    idle->AddCurve("Visual/Rocker", engine::CurveProperty::LocalEulerAngles,
                   {{0.0f, glm::vec3(0.0f)}});
    auto move = std::make_shared<engine::AnimationClip>("Move", 0.6f, true);
    move->AddCurve("Visual/Rocker", engine::CurveProperty::LocalEulerAngles,
                   {{0.0f, glm::vec3(0.0f)},
                    {0.15f, glm::vec3(1.5f, 0.0f, 2.0f)},
                    {0.45f, glm::vec3(-1.5f, 0.0f, -2.0f)},
                    {0.6f, glm::vec3(0.0f)}});
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddBool("isIronMove");
    c->AddState("Idle", idle);
    c->AddState("Move", move);
    c->AddTransition("Idle", "Move", {{"isIronMove", true}});
    c->AddTransition("Move", "Idle", {{"isIronMove", false}});
    return c;
}

engine::ParticleSystem* Steam(engine::Transform* parent) {
    engine::GameObject* o = engine::CreateGameObject("Steam", parent);
    o->transform.localPosition = {0.0f, 0.25f, 0.55f};
    o->transform.localRotation = glm::quat(glm::radians(glm::vec3(-70.0f, 0.0f, 0.0f)));
    engine::ParticleSystem* ps = engine::ParticleSystem::AddTo(*o);
    ps->playOnAwake = false;
    ps->looping = true;
    ps->rateOverTime = 18;
    ps->startLifetime = {0.7f, 1.1f};
    ps->startSpeed = {0.8f, 1.4f};
    ps->startSize = {0.35f, 0.6f};
    ps->startRotation = {0.0f, 360.0f};
    ps->startColor = {1.0f, 1.0f, 1.0f, 0.55f};
    ps->sizeOverLifetime = engine::FloatCurve::Linear(0.6f, 2.0f);
    ps->colorOverLifetime.alphaKeys = {{0.0f, 0.0f}, {0.15f, 1.0f}, {1.0f, 0.0f}};
    ps->shape.type = engine::ParticleShapeType::Cone;
    ps->shape.angle = 20.0f;
    ps->shape.radius = 0.12f;
    ps->simulationSpace = engine::ParticleSimulationSpace::World;
    auto m = Textured("Particles/Alpha", "Textures/Ironing/steam", "steam");
    o->GetComponent<engine::ParticleSystemRenderer>()->SetSharedMaterial(m);
    return ps;
}

// The iron: a pointed sole and shell, a handle, a water window; the point
// faces +z.
engine::GameObject* BuildIron(engine::GameObject*& visualOut) {
    engine::GameObject* ironObject = engine::CreateGameObject("Iron");
    ironObject->transform.localPosition = {0.0f, BOARD_TOP + 0.6f, -1.2f};
    engine::GameObject* visual = engine::CreateGameObject("Visual", &ironObject->transform);
    visual->transform.localPosition = {0.0f, -0.55f, 0.0f};
    visual->transform.localScale = glm::vec3(IRON_SCALE);
    // The visual root turns to face the motion; the rocker under it rocks.
    engine::GameObject* rocker = engine::CreateGameObject("Rocker", &visual->transform);
    MeshObject("Shadow", engine::MeshPrimitives::Plane(1.5f, 1.8f, 1, 1),
               Textured("Unlit/Transparent", "Textures/Effects/shadow_blob", "shadow"),
               {0.08f, 0.01f, -0.08f}, &rocker->transform);
    auto sole = engine::MeshPrimitives::Capsule(0.42f, 1.35f, 24, 8);
    engine::GameObject* soleObject = MeshObject("Sole", sole, Plain({0.82f, 0.85f, 0.9f}, 0.8f),
                                                {0.0f, 0.06f, 0.0f}, &rocker->transform);
    soleObject->transform.localRotation = glm::quat(glm::radians(glm::vec3(90.0f, 0.0f, 0.0f)));
    soleObject->transform.localScale = {1.0f, 1.0f, 0.12f};
    engine::GameObject* shell =
        MeshObject("Shell", engine::MeshPrimitives::Capsule(0.38f, 1.2f, 24, 8),
                   Textured("Standard", "Textures/Ironing/iron_shell", "iron_shell"),
                   {0.0f, 0.2f, -0.03f}, &rocker->transform);
    shell->transform.localRotation = glm::quat(glm::radians(glm::vec3(90.0f, 0.0f, 0.0f)));
    shell->transform.localScale = {1.0f, 1.0f, 0.38f};
    engine::GameObject* handle =
        MeshObject("Handle", engine::MeshPrimitives::Capsule(0.09f, 0.85f, 16, 6),
                   Plain({0.16f, 0.2f, 0.3f}, 0.5f), {0.0f, 0.52f, -0.12f}, &rocker->transform);
    handle->transform.localRotation = glm::quat(glm::radians(glm::vec3(90.0f, 0.0f, 0.0f)));
    MeshObject("HandleFront", engine::MeshPrimitives::Cylinder(0.08f, 0.36f, 12),
               Plain({0.16f, 0.2f, 0.3f}, 0.5f), {0.0f, 0.36f, 0.22f}, &rocker->transform);
    MeshObject("HandleBack", engine::MeshPrimitives::Cylinder(0.08f, 0.36f, 12),
               Plain({0.16f, 0.2f, 0.3f}, 0.5f), {0.0f, 0.36f, -0.46f}, &rocker->transform);
    engine::GameObject* dial =
        MeshObject("Dial", engine::MeshPrimitives::Cylinder(0.12f, 0.06f, 20),
                   Plain({1.0f, 0.45f, 0.42f}, 0.6f), {0.0f, 0.36f, -0.58f}, &rocker->transform);
    (void)dial;
    visualOut = visual;
    return ironObject;
}

}  // namespace

void BuildGame3Scene(engine::Scene&) {
    // --- World ---
    engine::GameObject* cameraObject = engine::CreateGameObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform.localPosition = {0.0f, 7.4f, -3.0f};
    cameraObject->transform.SetEulerAngles({65.0f, 0.0f, 0.0f});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 50.0f;
    camera->backgroundColor = {0.96f, 0.88f, 0.78f, 1.0f};

    // A low key light from the side rakes across the creases.
    engine::GameObject* sun = engine::CreateGameObject("Sun");
    sun->transform.SetEulerAngles({32.0f, -60.0f, 0.0f});
    sun->AddComponent<engine::Light>()->intensity = 0.95f;

    auto floor = Textured("Standard", "Textures/Ironing/floor", "floor");
    floor->SetTextureScale("_MainTex", {4.0f, 5.0f});
    MeshObject("Floor", engine::MeshPrimitives::Plane(30.0f, 36.0f, 1, 1), floor,
               {0.0f, -2.5f, 2.0f});
    auto cover = Textured("Standard", "Textures/Ironing/board_cover", "board_cover");
    cover->SetTextureScale("_MainTex", {1.0f, 2.0f});
    cover->SetFloat("_Glossiness", 0.1f);
    engine::GameObject* board =
        MeshObject("IroningBoard", engine::MeshPrimitives::Capsule(2.75f, 11.0f, 40, 10), cover,
                   {0.0f, BOARD_TOP - 0.12f, 0.6f});
    board->transform.localRotation = glm::quat(glm::radians(glm::vec3(90.0f, 0.0f, 0.0f)));
    board->transform.localScale = {1.0f, 1.0f, 0.04f};
    engine::GameObject* rim =
        MeshObject("BoardRim", engine::MeshPrimitives::Capsule(2.85f, 11.1f, 40, 10),
                   Plain({0.55f, 0.6f, 0.68f}, 0.6f), {0.0f, BOARD_TOP - 0.2f, 0.6f});
    rim->transform.localRotation = glm::quat(glm::radians(glm::vec3(90.0f, 0.0f, 0.0f)));
    rim->transform.localScale = {1.0f, 1.0f, 0.03f};

    engine::GameObject* clothParent = engine::CreateGameObject("ClothParent");
    clothParent->transform.localPosition = {0.0f, BOARD_TOP, 0.4f};

    // --- Iron ---
    engine::GameObject* dragArea = engine::CreateGameObject("DragArea");
    dragArea->transform.localPosition = {0.0f, BOARD_TOP, 0.4f};
    dragArea->transform.localScale = {CLOTH_SIZE, CLOTH_SIZE, 1.0f};  // x by (local y =) z
    engine::GameObject* visual = nullptr;
    engine::GameObject* ironRoot = BuildIron(visual);
    auto* animator = ironRoot->AddComponent<engine::Animator>();
    animator->SetController(IronAnimations());
    auto* iron = ironRoot->AddComponent<IronObject>();
    iron->root = visual;
    iron->dragArea = dragArea;
    iron->iron = animator;
    iron->steam = Steam(&visual->transform);

    // --- Painter ---
    engine::GameObject* painterObject = engine::CreateGameObject("PaintManager");
    auto* painter = painterObject->AddComponent<PaintManager>();
    painter->clothList = {Garment("shirt"), Garment("towel"), Garment("trousers"),
                          Garment("socks")};
    painter->clothParent = &clothParent->transform;
    painter->IronBrush.SetBrushTexture(engine::Texture2D::Load("Textures/Brushes/iron_brush"));
    painter->IronBrush.SetBrushNormalTexture(
        engine::Texture2D::Load("Textures/Brushes/iron_brush_normal"));
    painter->ironObject = iron;
    painter->judgmentSize = {128.0f, 128.0f};
    // The sole is about a fifth of the garment wide.
    painter->startBrushScale = 0.26f;
    painter->endBrushScale = 0.34f;

    // --- Result effects in front of the camera ---
    engine::GameObject* resultEffects = engine::CreateGameObject("ResultEffect");
    auto* resultEffect = resultEffects->AddComponent<Game3ResultEffect>();
    resultEffect->confettiEffect =
        effect_factory::Confetti("Confetti", {0.0f, 6.0f, 2.5f}, &resultEffects->transform);
    resultEffect->emojiEffect =
        effect_factory::EmojiBurst("Emoji", {0.0f, 1.0f, 0.6f}, &resultEffects->transform, 8, 1.1f);
    resultEffect->emojiList = {
        {Game3ResultEffect::GameEvaluation::Great,
         engine::Texture2D::Load("Textures/Emoji/good_party")},
        {Game3ResultEffect::GameEvaluation::Good,
         engine::Texture2D::Load("Textures/Emoji/good_smile")},
        {Game3ResultEffect::GameEvaluation::Fail,
         engine::Texture2D::Load("Textures/Emoji/bad_cry")},
    };

    // --- Screens ---
    engine::GameObject* controllerObject = engine::CreateGameObject("Game3Scene");
    auto* controller = controllerObject->AddComponent<Game3Scene>();
    controller->gameSetting = DefaultGameSettingAsset();
    controller->ironObject = iron;
    controller->paintController = painter;

    engine::GameObject* canvas = Canvas("Canvas", 0);

    // Start view: one sentence; a hint of the move comes up after a while.
    engine::GameObject* startRoot = &Stretch(canvas, "StartView")->gameObject();
    auto* startView = startRoot->AddComponent<Game3StartView>();
    startView->root = startRoot;
    ScreenButton(startRoot, "TapArea", [startView] { startView->OnClickScreen(); });
    Image(startRoot, "Backdrop", "Textures/UI/panel_dark", {0.5f, 0.8f}, {0, 0}, {960, 420});
    engine::Label* title = Text(startRoot, "Title", "IRON THE LAUNDRY", 64.0f, palette::Sun,
                                {0.5f, 0.8f}, {0, 95}, {940, 110});
    title->wordWrap = false;
    Text(startRoot, "Instruction", "Slide the iron over the wrinkles!", 52.0f, palette::White,
         {0.5f, 0.8f}, {0, -50}, {900, 120});
    engine::Label* tap = Text(startRoot, "Tap", "Tap to start", 60.0f, palette::White,
                              {0.5f, 0.66f}, {0, 0}, {900, 100});
    tap->outline = 5.0f;
    tap->outlineColor = palette::Ink;
    engine::GameObject* guide =
        &Rect(startRoot, "Guide", {0.5f, 0.17f}, {0, 0}, {700, 420})->gameObject();
    Image(guide, "Path", "Textures/Ironing/hint_path", {0.5f, 0.5f}, {0, 0}, {640, 380});
    Image(guide, "Hand", "Textures/UI/guide_hand", {0.5f, 0.5f}, {180, -90}, {200, 200});
    startView->guideObject = guide;

    // Game view: level, progress and its percentage along the top; praise pops at the iron.
    engine::GameObject* gameRoot = &Stretch(canvas, "GameView")->gameObject();
    auto* gameView = gameRoot->AddComponent<Game3GameView>();
    gameView->root = gameRoot;
    gameView->levelText = Text(gameRoot, "Level", "LEVEL 1", 76.0f, palette::White, {0.5f, 1.0f},
                               {0, -150}, {800, 110});
    gameView->levelText->outline = 6.0f;
    gameView->levelText->outlineColor = palette::Ink;
    Image(gameRoot, "ProgressFrame", "Textures/UI/progress_frame", {0.5f, 1.0f}, {0, -260},
          {760, 96});
    engine::UIImage* fill = Image(gameRoot, "ProgressFill", "Textures/UI/progress_fill",
                                  {0.5f, 1.0f}, {-360, -260}, {720, 72});
    fill->rectTransform()->pivot = {0.0f, 1.0f};  // fills from the left
    fill->rectTransform()->anchoredPosition = {-360, -272};
    auto* bar = fill->gameObject().AddComponent<ProgressBar>();
    bar->barObject = &fill->gameObject();
    gameView->progressBar = bar;
    gameView->progressText =
        Text(gameRoot, "Percent", "0%", 60.0f, palette::White, {0.5f, 1.0f}, {0, -262}, {300, 90});
    gameView->progressText->outline = 5.0f;
    gameView->progressText->outlineColor = palette::Ink;
    for (int i = 1; i <= 5; ++i)
        gameView->praiseTextList.push_back(
            engine::Texture2D::Load("Textures/Praise/praise_" + std::to_string(i)));
    engine::RectTransform* praiseParent =
        Rect(gameRoot, "PraiseParent", {0.0f, 0.0f}, {0, 0}, {0, 0});
    praiseParent->pivot = {0.0f, 0.0f};
    gameView->PraiseTextParent = &praiseParent->gameObject();
    gameView->canvas = canvas->GetComponent<engine::Canvas>();
    gameView->PraiseTextObject = [](engine::Transform* parent) {
        engine::GameObject* p = &parent->gameObject();
        engine::UIImage* image =
            Image(p, "Praise", "Textures/Praise/praise_1", {0.0f, 0.0f}, {0, 0}, {512, 160});
        auto* praise = image->gameObject().AddComponent<PraiseTextManager>();
        praise->moveValue = 260.0f;
        praise->lifeTime = 1.0f;
        return &image->gameObject();
    };

    // Result view: caption, the way on, and the option button.
    engine::GameObject* resultRoot = &Stretch(canvas, "ResultView")->gameObject();
    auto* resultView = resultRoot->AddComponent<Game3ResultView>();
    resultView->root = resultRoot;
    resultView->resultEffect = resultEffect;
    ScreenButton(resultRoot, "TapArea", [resultView] { resultView->OnClickScreen(); });
    resultView->resultTextImage =
        Image(resultRoot, "Caption", "Textures/Captions/great", {0.5f, 0.7f}, {0, 0}, {960, 320});
    for (const char* c : {"great", "perfect", "awesome", "nice", "clear"})
        resultView->resultTextImageList.push_back(
            engine::Texture2D::Load(std::string("Textures/Captions/") + c));
    Image(resultRoot, "Next", "Textures/UI/button_label_next", {0.5f, 0.2f}, {0, 0}, {480, 200});
    Text(resultRoot, "Tap", "Tap to continue", 52.0f, palette::Ink, {0.5f, 0.12f}, {0, 0},
         {900, 100});
    Button(resultRoot, "OptionButton", "Textures/UI/button_option", {1.0f, 1.0f}, {-120, -140},
           {170, 170}, [resultView] { resultView->OnClickOptionButton(); });

    resultView->optionView = BuildOptionView(canvas);

    controller->startView = startView;
    controller->gameView = gameView;
    controller->resultView = resultView;
}
