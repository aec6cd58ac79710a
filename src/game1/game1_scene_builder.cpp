// Scene "Game1_CatchTheLaundry": garments are thrown in from both sides over
// a sunny lawn and the player slides an open wicker basket to catch them.
//
// World layout: the camera stands 10 units in front of the play plane (z = 0),
// so a finger's sideways move maps one to one onto the basket's move. It
// widens its view to keep the play area (the basket's band and every
// garment's whole flight from the top of its arc down) below the heads-up
// display on any phone shape.
#include "core/routing/game_setting_asset.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/assets/string_table.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game1/basket_controller.h"
#include "game1/basket_meshes.h"
#include "game1/catch_effect.h"
#include "game1/cloth_fall.h"
#include "game1/game1_scene.h"
#include "game1/game1_views.h"
#include "game1/play_area_camera.h"
#include "game1/spawn_manager.h"
#include "game1/spawn_point.h"
#include "minigame/effect_factory.h"
#include "minigame/scene_props.h"
#include "minigame/view_builder.h"
#include "ui/ui_factory.h"

using namespace ui_factory;

namespace {

constexpr float kGarmentCatchRadius = 0.12f;
// Garments pop up wholly inside the view, near its sides, and rise to their
// arc's top (about 9.5) before they fall; the pictures are at most 1.5 across
// and turn as they fly, so they keep half their diagonal from the sides.
constexpr float kViewHalfWidth = 3.9f;
constexpr float kGarmentReach = 1.06f;  // half the diagonal of the largest picture
constexpr float kLaunchX = kViewHalfWidth - kGarmentReach;
constexpr float kLaunchY = 3.5f;
constexpr float kArcTop = 9.5f;
// Each side throws to the middle and across, never just in front of itself:
// a garment landing near its own side would peak beyond the screen's edge.
constexpr float kLandingNear = 0.8f;  // from the middle towards the thrower
constexpr float kLandingFar = 2.0f;   // from the middle away from the thrower

std::shared_ptr<engine::Material> TexturedMaterial(const char* shader, const std::string& texture,
                                                   engine::CullMode cull = engine::CullMode::Back) {
    auto m = std::make_shared<engine::Material>(shader, texture);
    m->SetMainTexture(engine::Texture2D::Load(texture));
    m->state.cull = cull;
    return m;
}

// A lit material whose picture and relief tile across the surface.
std::shared_ptr<engine::Material> TiledMaterial(const std::string& texture,
                                                const std::string& normals = "") {
    auto m = std::make_shared<engine::Material>("Standard", texture);
    if (auto t = engine::Texture2D::Load(texture)) {
        t->wrapMode = engine::TextureWrapMode::Repeat;
        m->SetMainTexture(t);
    }
    if (!normals.empty())
        if (auto n = engine::Texture2D::Load(normals)) {
            n->wrapMode = engine::TextureWrapMode::Repeat;
            m->SetTexture("_BumpMap", n);
        }
    return m;
}

using scene_props::MeshObject;

// A garment template: a picture of the garment that tumbles as it flies. The
// picture's mesh and material are made once, with the template, and shared by
// every copy.
engine::Prefab Garment(const std::string& name, glm::vec2 size, std::vector<glm::vec3> turns) {
    std::shared_ptr<engine::Mesh> picture = engine::MeshPrimitives::Quad(size.x, size.y);
    std::shared_ptr<engine::Material> look =
        TexturedMaterial("Unlit/Transparent", "Textures/Garments/" + name, engine::CullMode::Off);
    return [=](engine::Transform* parent) {
        engine::GameObject* o = engine::CreateGameObject(name, parent);
        o->SetActive(false);  // templates are stored inactive
        o->SetLayer(engine::LayerMask::NameToLayer("Garment"));
        auto* fall = o->AddComponent<ClothFall>();
        fall->fallTime = 4.0f;
        fall->randomRotationList = turns;
        MeshObject("Picture", picture, look, {0, 0, 0}, &o->transform);
        auto* body = o->AddComponent<engine::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        // The catch counts the garment's middle: it must drop into the opening.
        o->AddComponent<engine::SphereCollider>()->radius = kGarmentCatchRadius;
        return o;
    };
}

std::shared_ptr<engine::AnimatorController> BasketAnimations() {
    auto in = std::make_shared<engine::AnimationClip>("In", 0.3f, false);
    in->AddCurve("Visual", engine::CurveProperty::LocalScale,
                 {{0.0f, glm::vec3(1.0f)},
                  {0.08f, glm::vec3(1.18f, 0.82f, 1.18f)},
                  {0.3f, glm::vec3(1.0f)}});
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Idle");
    c->AddState("In", in);
    return c;
}

// The camera, fitted to the play area on every screen, the sun, the sky and the lawn.
PlayAreaCamera* BuildWorld(engine::GameObject*& cameraObject) {
    cameraObject = engine::CreateGameObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform.localPosition = {0.0f, 5.0f, -10.0f};
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 70.0f;
    camera->backgroundColor = palette::Sky;
    auto* framing = cameraObject->AddComponent<PlayAreaCamera>();
    framing->playAreaMin = {-kViewHalfWidth, -0.5f};  // a strip of lawn below the basket
    framing->playAreaMax = {kViewHalfWidth, kArcTop + kGarmentReach};

    engine::GameObject* sun = engine::CreateGameObject("Sun");
    sun->transform.SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun->AddComponent<engine::Light>()->intensity = 1.1f;

    MeshObject("Sky", engine::MeshPrimitives::Quad(60.0f, 60.0f),
               TexturedMaterial("Unlit/Texture", "Textures/Environment/sky"), {0.0f, 14.0f, 30.0f});
    auto grass = TiledMaterial("Textures/Environment/grass");
    grass->SetTextureScale("_MainTex", {8.0f, 6.0f});
    MeshObject("Ground", engine::MeshPrimitives::Plane(48.0f, 36.0f, 1, 1), grass,
               {0.0f, 0.0f, 12.0f});

    return framing;
}

SpawnManager* BuildSpawner() {
    // --- Launch points, one on each side, just inside the view ---
    std::vector<SpawnPoint*> points;
    for (float side : {-1.0f, 1.0f}) {
        const bool left = side < 0;
        // The landing segment runs from kLandingNear on the thrower's side of the
        // middle to kLandingFar on the other.
        engine::GameObject* landing =
            engine::CreateGameObject(left ? "LandingAreaLeft" : "LandingAreaRight");
        landing->transform.localPosition = {-side * (kLandingFar - kLandingNear) * 0.5f, 0.0f,
                                            0.0f};
        landing->transform.localScale = {kLandingNear + kLandingFar, 1.0f, 1.0f};
        engine::GameObject* p =
            engine::CreateGameObject(left ? "SpawnPointLeft" : "SpawnPointRight");
        p->transform.localPosition = {side * kLaunchX, kLaunchY, 0.0f};
        auto* point = p->AddComponent<SpawnPoint>();
        point->fallPointArea = landing;
        points.push_back(point);
    }
    engine::GameObject* spawnerObject = engine::CreateGameObject("SpawnManager");
    auto* spawner = spawnerObject->AddComponent<SpawnManager>();
    spawner->spawnPointList = points;
    spawner->clothObjectList = {
        Garment("shirt", {1.5f, 1.5f}, {{0, 0, 360}, {0, 0, -360}, {0, 360, 180}}),
        Garment("towel", {1.4f, 1.4f}, {{0, 0, 180}, {0, 0, -540}, {180, 0, 360}}),
        Garment("socks", {1.2f, 1.2f}, {{0, 0, 720}, {0, 0, -720}}),
        Garment("trousers", {1.5f, 1.5f}, {{0, 0, 360}, {0, 180, -360}}),
    };

    return spawner;
}

// Balloons and a random emoji over the basket at each catch.
CatchEffect* BuildCatchEffect(engine::GameObject* basketObject) {
    engine::GameObject* effects = engine::CreateGameObject("CatchEffect", &basketObject->transform);
    auto* catchEffect = effects->AddComponent<CatchEffect>();
    catchEffect->balloonEffect =
        effect_factory::BalloonPuff("Balloons", {0.0f, 1.2f, 0.0f}, &effects->transform);
    // The emoji ride on the balloon puff: restarting the puff plays them too.
    catchEffect->emojiEffect = effect_factory::EmojiBurst(
        "Emoji", {0.0f, 1.3f, 0.0f}, &catchEffect->balloonEffect->transform, 3, 0.8f);
    for (const char* e :
         {"good_grin", "good_hearts", "good_laugh", "good_smile", "good_stars", "good_thumbs"})
        catchEffect->emojiList.push_back(
            engine::Texture2D::Load(std::string("Textures/Emoji/") + e));

    return catchEffect;
}

BasketController* BuildBasket() {
    // --- Basket: an open wicker tub; the heap of caught laundry grows inside ---
    const BasketShape shape;
    engine::GameObject* dragArea = engine::CreateGameObject("DragArea");
    dragArea->transform.localScale = {4.6f, 1.0f, 1.0f};
    engine::GameObject* basketObject = engine::CreateGameObject("Basket");
    basketObject->transform.localPosition = {0.0f, 0.0f, 0.0f};
    basketObject->SetLayer(engine::LayerMask::NameToLayer("Garment"));
    engine::GameObject* visual = engine::CreateGameObject("Visual", &basketObject->transform);
    auto wicker =
        TiledMaterial("Textures/Environment/basket", "Textures/Environment/basket_normal");
    wicker->SetFloat("_Glossiness", 0.2f);
    auto rim =
        TiledMaterial("Textures/Environment/basket_rim", "Textures/Environment/basket_rim_normal");
    rim->SetFloat("_Glossiness", 0.3f);
    MeshObject("Body", BasketMesh(shape), wicker, {0.0f, 0.0f, 0.0f}, &visual->transform)
        ->GetComponent<engine::MeshRenderer>()
        ->sharedMaterials = {wicker, rim};
    // A soft shadow on the lawn keeps the basket standing on the ground.
    auto shadow = std::make_shared<engine::Material>("Unlit/Transparent", "basket shadow");
    shadow->SetMainTexture(engine::Texture2D::SoftCircle());
    shadow->SetMainColor({0.05f, 0.12f, 0.02f, 0.7f});
    MeshObject("Shadow", engine::MeshPrimitives::Plane(2.4f, 1.7f, 1, 1), shadow,
               {0.0f, 0.01f, 0.05f}, &basketObject->transform);
    // The heap: at its smallest a layer of laundry well down in the tub, at its
    // largest (height scale 4) it fills the basket and rounds over the rim.
    engine::GameObject* pile = engine::CreateGameObject("TowelInBasket", &visual->transform);
    pile->transform.localPosition = {0.0f, 0.49f, 0.0f};
    auto laundry = TiledMaterial("Textures/Environment/laundry_fabric");
    laundry->SetFloat("_Glossiness", 0.1f);
    MeshObject("Laundry", LaundryPileMesh(BasketOpeningRadius(shape) - 0.06f, 0.235f, 0.105f),
               laundry, {0, 0, 0}, &pile->transform);

    // The catch zone fills the opening below the rim: a garment counts once its
    // middle has dropped inside the rim, so one that lands beside the basket
    // (or on the rim) does not.
    auto* zone = basketObject->AddComponent<engine::BoxCollider>();
    zone->isTrigger = true;
    const float reach = BasketOpeningRadius(shape) - kGarmentCatchRadius;
    zone->center = {0.0f, shape.rimHeight - 0.35f, 0.0f};
    zone->size = {2.0f * reach, 0.5f, 2.0f * reach};
    auto* animator = basketObject->AddComponent<engine::Animator>();
    animator->SetController(BasketAnimations());

    CatchEffect* catchEffect = BuildCatchEffect(basketObject);

    auto* basket = basketObject->AddComponent<BasketController>();
    basket->dragArea = dragArea;
    basket->root = visual;
    basket->catchEffect = catchEffect;
    basket->towelInBasket = pile;
    basket->stateMachine = animator;

    return basket;
}

Game1ResultEffect* BuildResultEffect(engine::GameObject* cameraObject) {
    // --- Result effects in front of the camera; they move with it when it frames
    // the screen. (Effects are placed by world position, here from the camera's.)
    engine::GameObject* resultEffects =
        engine::CreateGameObject("ResultEffect", &cameraObject->transform);
    const glm::vec3 front = cameraObject->transform.localPosition + glm::vec3(0.0f, 0.0f, 6.0f);
    resultEffects->transform.SetPosition(front);
    auto* resultEffect = resultEffects->AddComponent<Game1ResultEffect>();
    resultEffect->confettiEffect = effect_factory::Confetti(
        "Confetti", front + glm::vec3(0.0f, 5.5f, 0.0f), &resultEffects->transform);
    // The emoji ride on the confetti: restarting the confetti plays them too.
    resultEffect->emojiEffect =
        effect_factory::EmojiBurst("Emoji", front + glm::vec3(0.0f, -0.1f, 0.0f),
                                   &resultEffect->confettiEffect->transform, 8, 1.1f);
    resultEffect->emojiList = {
        {Game1ResultEffect::GameEvaluation::Great,
         engine::Texture2D::Load("Textures/Emoji/good_party")},
        {Game1ResultEffect::GameEvaluation::Good,
         engine::Texture2D::Load("Textures/Emoji/good_smile")},
        {Game1ResultEffect::GameEvaluation::Fail,
         engine::Texture2D::Load("Textures/Emoji/bad_cry")},
    };

    return resultEffect;
}

// The start, game and result views on one canvas, handed to `controller`;
// the progress bar's bottom is where `framing` keeps the garments below.
void BuildScreens(Game1Scene* controller, PlayAreaCamera* framing,
                  Game1ResultEffect* resultEffect) {
    engine::GameObject* canvas = Canvas("Canvas", 0);

    // Start view: one sentence and a hand showing the move.
    auto* startView = view_builder::AddView<Game1StartView>(canvas, "StartView");
    view_builder::AddTapArea(startView);
    view_builder::StartPanel panel;
    panel.title = engine::Tr("game1.title");
    panel.instruction = engine::Tr("game1.instruction");
    view_builder::LayOutStartPanel(startView->root, panel);
    view_builder::LayOutHandAndTap(startView->root, 0.36f, 0.46f);

    // Game view: level and progress along the top.
    auto* gameView = view_builder::AddView<Game1GameView>(canvas, "GameView");
    engine::GameObject* gameRoot = gameView->root;
    gameView->levelText = view_builder::LevelText(gameRoot);
    engine::UIImage* frame = Image(gameRoot, "ProgressFrame", "Textures/UI/progress_frame",
                                   {0.5f, 1.0f}, {0, -260}, {760, 96});
    framing->hudBottom = frame->rectTransform();  // garments fly below the bar
    engine::UIImage* fill = Image(gameRoot, "ProgressFill", "Textures/UI/progress_fill",
                                  {0.5f, 1.0f}, {-360, -260}, {720, 72});
    fill->rectTransform()->pivot = {0.0f, 1.0f};  // fills from the left
    fill->rectTransform()->anchoredPosition = {-360, -272};
    auto* bar = fill->gameObject().AddComponent<ProgressBar>();
    bar->barObject = &fill->gameObject();
    gameView->progressBar = bar;

    // Result view: caption, the way on, and the option button.
    auto* resultView = view_builder::AddView<Game1ResultView>(canvas, "ResultView");
    engine::GameObject* resultRoot = resultView->root;
    resultView->resultEffect = resultEffect;
    view_builder::AddTapArea(resultView);
    resultView->resultTextImage =
        Image(resultRoot, "Caption", "Textures/Captions/great", {0.5f, 0.68f}, {0, 0}, {960, 320});
    for (const char* c : {"great", "perfect", "awesome", "nice", "clear"})
        resultView->resultTextImageList.push_back(
            engine::Texture2D::Load(std::string("Textures/Captions/") + c));
    Image(resultRoot, "Next", "Textures/UI/button_label_next", {0.5f, 0.36f}, {0, 0}, {480, 200});
    view_builder::Caption(resultRoot, "Tap", engine::Tr("common.tap_to_continue"), 52.0f,
                          {0.5f, 0.27f}, {0, 0});
    view_builder::AddOptionButton(resultView, canvas);

    controller->startView = startView;
    controller->gameView = gameView;
    controller->resultView = resultView;
}

}  // namespace

void BuildGame1Scene(engine::Scene&) {
    engine::GameObject* cameraObject = nullptr;
    PlayAreaCamera* framing = BuildWorld(cameraObject);
    SpawnManager* spawner = BuildSpawner();
    BasketController* basket = BuildBasket();
    Game1ResultEffect* resultEffect = BuildResultEffect(cameraObject);

    // --- Screens ---
    engine::GameObject* controllerObject = engine::CreateGameObject("Game1Scene");
    auto* controller = controllerObject->AddComponent<Game1Scene>();
    controller->gameSetting = DefaultGameSettingAsset();
    controller->basketController = basket;
    controller->spawnManager = spawner;

    BuildScreens(controller, framing, resultEffect);
}
