// Scene "Game4_ThrowHanger": a row of friends on a back lawn throw a hanger
// from hand to hand, bending each throw around barrels, crates and shrubs.
//
// World layout: the courses run along +z from the origin; the camera looks
// down the lawn from behind the current thrower (its stops are in the
// courses, game4_courses.cpp).
#include "core/routing/game_setting_asset.h"
#include "engine/assets/string_table.h"
#include "engine/physics/collider.h"
#include "engine/physics/tags.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game4/game4_courses.h"
#include "game4/game4_game_controller.h"
#include "game4/game4_props.h"
#include "game4/game4_scene.h"
#include "game4/game4_views.h"
#include "minigame/effect_factory.h"
#include "minigame/evaluation_effect_controller.h"
#include "minigame/view_builder.h"
#include "minigame/width_fit_camera.h"
#include "ui/ui_factory.h"

using namespace ui_factory;
using game4_props::Lit;
using game4_props::MeshObject;

namespace {

std::shared_ptr<engine::Texture2D> Picture(const std::string& path) {
    return engine::Texture2D::Load(path);
}

// The camera, light, sky and lawn; returns the camera's object.
engine::GameObject* BuildLawn() {
    engine::GameObject* cameraObject = engine::CreateGameObject("Main Camera");
    cameraObject->tag = std::string(engine::Tag::MAIN_CAMERA);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 60.0f;
    camera->backgroundColor = palette::Sky;
    // A gate's row of obstacles reaches about 2.7 either side of the throw
    // (the tops of the outer ones nearer the camera), about 7.8 in front of
    // the camera at its stop: keep all of it in view on every phone.
    cameraObject->AddComponent<WidthFitCamera>()->minHalfWidthTan = 3.1f / 7.8f;

    engine::GameObject* sun = engine::CreateGameObject("Sun");
    sun->transform.SetEulerAngles({55.0f, -35.0f, 0.0f});
    sun->AddComponent<engine::Light>()->intensity = 1.1f;

    auto sky = std::make_shared<engine::Material>("Unlit/Texture", "Textures/Environment/sky");
    sky->SetMainTexture(Picture("Textures/Environment/sky"));
    MeshObject("Sky", engine::MeshPrimitives::Quad(90.0f, 60.0f), sky, {0.0f, 10.0f, 48.0f},
               nullptr);
    // Seen from above in full sun the lawn needs a darker tint to keep its blades.
    auto grass = Lit("Textures/Environment/grass", {0.72f, 0.78f, 0.72f});
    // One grass tile per 4.3 units; the lawn runs far enough that even the
    // widest view of a tall phone meets no edge of it.
    constexpr glm::vec2 LAWN{80.0f, 160.0f};
    grass->SetTextureScale("_MainTex", LAWN / 4.3f);
    if (auto lawn = Picture("Textures/Environment/grass"))
        lawn->wrapMode = engine::TextureWrapMode::Repeat;  // the lawn repeats the tile
    engine::GameObject* ground =
        MeshObject("Ground", engine::MeshPrimitives::Plane(LAWN.x, LAWN.y, 1, 1), grass,
                   {0.0f, 0.0f, LAWN.y * 0.5f - 15.0f}, nullptr);
    ground->tag = std::string(engine::Tag::GROUND);
    // The knocked-away hanger lands on the lawn.
    auto* floor = ground->AddComponent<engine::BoxCollider>();
    floor->size = {LAWN.x, 0.2f, LAWN.y};
    floor->center = {0.0f, -0.1f, 0.0f};

    // A low hedge along both sides of the lawn frames the play area.
    auto hedge = Lit("Textures/Game4/leaves", {0.85f, 0.95f, 0.85f});
    for (float x : {-4.6f, 4.6f})
        for (int k = 0; k < 12; ++k)
            MeshObject("Hedge", engine::MeshPrimitives::Sphere(0.8f, 16, 10), hedge,
                       {x + (k % 2 ? 0.25f : -0.25f), 0.35f, -4.0f + k * 1.9f}, nullptr)
                ->transform.localScale = {1.0f, 0.8f, 1.3f};
    return cameraObject;
}

EvaluationEffectController* BuildGradeEffect(engine::Transform* cameraSpace) {
    engine::GameObject* o = engine::CreateGameObject("EvaluationEffect", cameraSpace);
    auto* effect = o->AddComponent<EvaluationEffectController>();
    // In front of the camera, wherever it stopped.
    effect->successParticle =
        effect_factory::EmojiBurst("Success", {0.0f, -1.2f, 6.0f}, &o->transform, 8, 1.1f);
    engine::GameObject* confetti = effect_factory::Confetti("Confetti", {0.0f, 4.0f, 6.0f},
                                                            &effect->successParticle->transform);
    effect->failureParticle =
        effect_factory::EmojiBurst("Failure", {0.0f, -1.2f, 6.0f}, &o->transform, 5, 1.0f);
    // These bursts (and the confetti under the good one) restart by reactivation.
    for (engine::ParticleSystem* ps :
         {effect->successParticle->GetComponent<engine::ParticleSystem>(),
          effect->failureParticle->GetComponent<engine::ParticleSystem>(),
          confetti->GetComponent<engine::ParticleSystem>()})
        ps->playOnAwake = true;
    effect->successParticle->SetActive(false);
    effect->failureParticle->SetActive(false);
    effect->successEmojiRenderer =
        effect->successParticle->GetComponent<engine::ParticleSystemRenderer>();
    effect->failureEmojiRenderer =
        effect->failureParticle->GetComponent<engine::ParticleSystemRenderer>();
    for (const char* e : {"good_party", "good_stars", "good_hearts"})
        effect->emojiList.push_back(
            {EvaluationType::RankA, Picture(std::string("Textures/Emoji/") + e)});
    for (const char* e : {"bad_dizzy", "bad_cry", "bad_confounded"})
        effect->emojiList.push_back(
            {EvaluationType::RankD, Picture(std::string("Textures/Emoji/") + e)});
    return effect;
}

}  // namespace

void BuildGame4Scene(engine::Scene&) {
    engine::GameObject* cameraObject = BuildLawn();

    engine::GameObject* controllerObject = engine::CreateGameObject("Game4Scene");
    auto* controller = controllerObject->AddComponent<Game4Scene>();
    controller->gameSetting = DefaultGameSettingAsset();
    for (const game4_courses::CourseLayout& layout : game4_courses::Layouts())
        controller->gameControllerList.push_back(game4_courses::BuildCourse(layout));
    controller->evaluationEffect = BuildGradeEffect(&cameraObject->transform);

    engine::GameObject* canvas = Canvas("Canvas", 0);

    // Start view: what to do, in one line, and the hand showing the move.
    auto* startView = view_builder::AddView<Game4StartView>(canvas, "StartView");
    engine::GameObject* startRoot = startView->root;
    view_builder::AddTapArea(startView);
    view_builder::StartPanel panel;
    panel.anchorY = 0.64f;
    panel.backdropSize = {980, 470};
    panel.title = engine::Tr("game4.title");
    panel.titleFontSize = 66.0f;
    panel.titleAt = {0, 130};
    panel.titleSize = {960, 110};
    panel.instruction = engine::Tr("game4.instruction");
    panel.instructionFontSize = 48.0f;
    panel.instructionAt = {0, -10};
    panel.instructionSize = {900, 130};
    view_builder::LayOutStartPanel(startRoot, panel);
    engine::Label* release = Text(startRoot, "Release", engine::Tr("game4.release"), 48.0f,
                                  palette::Mint, {0.5f, 0.64f}, {0, -140}, {900, 80});
    release->wordWrap = false;
    ShrinkToFit(release);
    view_builder::LayOutHandAndTap(startRoot, 0.34f, 0.44f);

    // Game view: the level along the top.
    auto* gameView = view_builder::AddView<Game4GameView>(canvas, "GameView");
    engine::GameObject* gameRoot = gameView->root;
    gameView->levelText = view_builder::LevelText(gameRoot);

    // Result view: the grade, then the way on (next game) or back (retry).
    auto* resultView = view_builder::AddView<Game4ResultView>(canvas, "ResultView");
    engine::GameObject* resultRoot = resultView->root;
    view_builder::AddTapArea(resultView);
    resultView->evaluationImage =
        Image(resultRoot, "Grade", "Textures/Grades/rank_a", {0.5f, 0.68f}, {0, 0}, {960, 320});
    resultView->evaluationTextList = {
        {EvaluationType::RankA, Picture("Textures/Grades/rank_a")},
        {EvaluationType::RankA, Picture("Textures/Captions/great")},
        {EvaluationType::RankA, Picture("Textures/Captions/awesome")},
        {EvaluationType::RankD, Picture("Textures/Grades/rank_d")},
    };
    engine::GameObject* next =
        &Rect(resultRoot, "NextGame", {0.5f, 0.36f}, {0, 0}, {900, 360})->gameObject();
    Image(next, "Label", "Textures/UI/button_label_next", {0.5f, 0.5f}, {0, 40}, {480, 200});
    view_builder::Caption(next, "Tap", engine::Tr("common.tap_to_continue"), 52.0f, {0.5f, 0.5f},
                          {0, -110});
    engine::GameObject* retry =
        &Rect(resultRoot, "Retry", {0.5f, 0.36f}, {0, 0}, {900, 460})->gameObject();
    Image(retry, "Backdrop", "Textures/UI/panel_dark", {0.5f, 0.5f}, {0, 175}, {900, 130});
    engine::Label* why = Text(retry, "Why", engine::Tr("game4.hit_obstacle"), 50.0f, palette::White,
                              {0.5f, 0.5f}, {0, 175}, {880, 100});
    ShrinkToFit(why);
    Image(retry, "Label", "Textures/UI/button_label_retry", {0.5f, 0.5f}, {0, 0}, {480, 200});
    view_builder::Caption(retry, "Tap", engine::Tr("game4.tap_to_retry"), 52.0f, {0.5f, 0.5f},
                          {0, -150});
    resultView->nextGameButton = next;
    resultView->retryButton = retry;
    view_builder::AddOptionButton(resultView, canvas);

    controller->startView = startView;
    controller->gameView = gameView;
    controller->resultView = resultView;
}
