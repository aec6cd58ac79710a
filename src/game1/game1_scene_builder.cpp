// Scene "Game1_CatchTheLaundry": garments are thrown in from both sides over
// a sunny lawn and the player slides a wicker basket to catch them.
//
// World layout: the camera stands 10 units in front of the play plane (z = 0),
// so a finger's sideways move maps one to one onto the basket's move.
#include "core/game_setting_asset.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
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
#include "game1/catch_effect.h"
#include "game1/cloth_fall.h"
#include "game1/game1_scene.h"
#include "game1/game1_views.h"
#include "game1/spawn_manager.h"
#include "game1/spawn_point.h"
#include "minigame/effect_factory.h"
#include "ui/option_view_builder.h"
#include "ui/ui_factory.h"

using namespace ui_factory;

namespace {

std::shared_ptr<engine::Material> TexturedMaterial(const char* shader, const std::string& texture,
                                                   engine::CullMode cull = engine::CullMode::Back) {
    auto m = std::make_shared<engine::Material>(shader, texture);
    m->SetMainTexture(engine::Texture2D::Load(texture));
    m->state.cull = cull;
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
        o->AddComponent<engine::SphereCollider>()->radius = 0.45f;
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

}  // namespace

void BuildGame1Scene(engine::Scene&) {
    // --- World ---
    engine::GameObject* cameraObject = engine::CreateGameObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform.localPosition = {0.0f, 4.3f, -10.0f};
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 60.0f;
    camera->backgroundColor = palette::Sky;

    engine::GameObject* sun = engine::CreateGameObject("Sun");
    sun->transform.SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun->AddComponent<engine::Light>()->intensity = 1.1f;

    MeshObject("Sky", engine::MeshPrimitives::Quad(44.0f, 44.0f),
               TexturedMaterial("Unlit/Texture", "Textures/Environment/sky"), {0.0f, 12.0f, 30.0f});
    auto grass = TexturedMaterial("Standard", "Textures/Environment/grass");
    grass->SetTextureScale("_MainTex", {6.0f, 4.0f});
    MeshObject("Ground", engine::MeshPrimitives::Plane(40.0f, 30.0f, 1, 1), grass,
               {0.0f, 0.0f, 10.0f});

    // --- Launch points, one on each side, just outside the view ---
    engine::GameObject* landing = engine::CreateGameObject("LandingArea");
    landing->transform.localScale = {4.0f, 1.0f, 1.0f};  // garments land between x = -2 and 2
    std::vector<SpawnPoint*> points;
    for (float x : {-4.6f, 4.6f}) {
        engine::GameObject* p =
            engine::CreateGameObject(x < 0 ? "SpawnPointLeft" : "SpawnPointRight");
        p->transform.localPosition = {x, 4.0f, 0.0f};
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

    // --- Basket ---
    engine::GameObject* dragArea = engine::CreateGameObject("DragArea");
    dragArea->transform.localScale = {4.6f, 1.0f, 1.0f};
    engine::GameObject* basketObject = engine::CreateGameObject("Basket");
    basketObject->transform.localPosition = {0.0f, 0.0f, 0.0f};
    basketObject->SetLayer(engine::LayerMask::NameToLayer("Garment"));
    engine::GameObject* visual = engine::CreateGameObject("Visual", &basketObject->transform);
    MeshObject("Body", engine::MeshPrimitives::Cylinder(0.85f, 0.9f, 40),
               TexturedMaterial("Standard", "Textures/Environment/basket"), {0.0f, 0.45f, 0.0f},
               &visual->transform);
    auto rim = std::make_shared<engine::Material>("Standard", "rim");
    rim->SetMainColor({0.62f, 0.40f, 0.22f});
    MeshObject("Rim", engine::MeshPrimitives::Cylinder(0.92f, 0.1f, 40), rim, {0.0f, 0.92f, 0.0f},
               &visual->transform);
    engine::GameObject* pile = engine::CreateGameObject("TowelInBasket", &visual->transform);
    pile->transform.localPosition = {0.0f, 0.95f, 0.0f};
    auto laundry = std::make_shared<engine::Material>("Standard", "laundry");
    laundry->SetMainColor({1.0f, 0.62f, 0.72f});
    MeshObject("Laundry", engine::MeshPrimitives::Sphere(0.5f, 24, 12), laundry, {0, 0, 0},
               &pile->transform)
        ->transform.localScale = {1.5f, 0.12f, 1.3f};

    auto* zone = basketObject->AddComponent<engine::BoxCollider>();
    zone->isTrigger = true;
    zone->center = {0.0f, 0.9f, 0.0f};
    zone->size = {1.7f, 0.5f, 1.6f};
    auto* animator = basketObject->AddComponent<engine::Animator>();
    animator->SetController(BasketAnimations());

    engine::GameObject* effects = engine::CreateGameObject("CatchEffect", &basketObject->transform);
    auto* catchEffect = effects->AddComponent<CatchEffect>();
    catchEffect->balloonEffect =
        effect_factory::BalloonPuff("Balloons", {0.0f, 1.2f, 0.0f}, &effects->transform);
    catchEffect->emojiEffect =
        effect_factory::EmojiBurst("Emoji", {0.0f, 1.3f, 0.0f}, &effects->transform, 3, 0.8f);
    for (const char* e :
         {"good_grin", "good_hearts", "good_laugh", "good_smile", "good_stars", "good_thumbs"})
        catchEffect->emojiList.push_back(
            engine::Texture2D::Load(std::string("Textures/Emoji/") + e));

    auto* basket = basketObject->AddComponent<BasketController>();
    basket->dragArea = dragArea;
    basket->root = visual;
    basket->catchEffect = catchEffect;
    basket->towelInBasket = pile;
    basket->stateMachine = animator;

    // --- Result effects in front of the camera ---
    engine::GameObject* resultEffects = engine::CreateGameObject("ResultEffect");
    auto* resultEffect = resultEffects->AddComponent<Game1ResultEffect>();
    resultEffect->confettiEffect =
        effect_factory::Confetti("Confetti", {0.0f, 9.0f, -4.0f}, &resultEffects->transform);
    resultEffect->emojiEffect = effect_factory::EmojiBurst("Emoji", {0.0f, 4.2f, -4.0f},
                                                           &resultEffects->transform, 8, 1.1f);
    resultEffect->emojiList = {
        {Game1ResultEffect::GameEvaluation::Great,
         engine::Texture2D::Load("Textures/Emoji/good_party")},
        {Game1ResultEffect::GameEvaluation::Good,
         engine::Texture2D::Load("Textures/Emoji/good_smile")},
        {Game1ResultEffect::GameEvaluation::Fail,
         engine::Texture2D::Load("Textures/Emoji/bad_cry")},
    };

    // --- Screens ---
    engine::GameObject* controllerObject = engine::CreateGameObject("Game1Scene");
    auto* controller = controllerObject->AddComponent<Game1Scene>();
    controller->gameSetting = DefaultGameSettingAsset();
    controller->basketController = basket;
    controller->spawnManager = spawner;

    engine::GameObject* canvas = Canvas("Canvas", 0);

    // Start view: one sentence and a hand showing the move.
    engine::GameObject* startRoot = &Stretch(canvas, "StartView")->gameObject();
    auto* startView = startRoot->AddComponent<Game1StartView>();
    startView->root = startRoot;
    ScreenButton(startRoot, "TapArea", [startView] { startView->OnClickScreen(); });
    Image(startRoot, "Backdrop", "Textures/UI/panel_dark", {0.5f, 0.62f}, {0, 0}, {960, 420});
    engine::Label* title = Text(startRoot, "Title", "CATCH THE LAUNDRY", 64.0f, palette::Sun,
                                {0.5f, 0.62f}, {0, 95}, {940, 110});
    title->wordWrap = false;
    Text(startRoot, "Instruction", "Slide the basket to catch the laundry!", 52.0f, palette::White,
         {0.5f, 0.62f}, {0, -50}, {900, 120});
    Image(startRoot, "Hand", "Textures/UI/guide_hand", {0.5f, 0.36f}, {0, 0}, {200, 200});
    Text(startRoot, "Tap", "Tap to start", 56.0f, palette::Ink, {0.5f, 0.46f}, {0, 0}, {900, 100});

    // Game view: level and progress along the top.
    engine::GameObject* gameRoot = &Stretch(canvas, "GameView")->gameObject();
    auto* gameView = gameRoot->AddComponent<Game1GameView>();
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

    // Result view: caption, the way on, and the option button.
    engine::GameObject* resultRoot = &Stretch(canvas, "ResultView")->gameObject();
    auto* resultView = resultRoot->AddComponent<Game1ResultView>();
    resultView->root = resultRoot;
    resultView->resultEffect = resultEffect;
    ScreenButton(resultRoot, "TapArea", [resultView] { resultView->OnClickScreen(); });
    resultView->resultTextImage =
        Image(resultRoot, "Caption", "Textures/Captions/great", {0.5f, 0.68f}, {0, 0}, {960, 320});
    for (const char* c : {"great", "perfect", "awesome", "nice", "clear"})
        resultView->resultTextImageList.push_back(
            engine::Texture2D::Load(std::string("Textures/Captions/") + c));
    Image(resultRoot, "Next", "Textures/UI/button_label_next", {0.5f, 0.36f}, {0, 0}, {480, 200});
    Text(resultRoot, "Tap", "Tap to continue", 52.0f, palette::Ink, {0.5f, 0.27f}, {0, 0},
         {900, 100});
    Button(resultRoot, "OptionButton", "Textures/UI/button_option", {1.0f, 1.0f}, {-120, -140},
           {170, 170}, [resultView] { resultView->OnClickOptionButton(); });

    resultView->optionView = BuildOptionView(canvas);

    controller->startView = startView;
    controller->gameView = gameView;
    controller->resultView = resultView;
}
