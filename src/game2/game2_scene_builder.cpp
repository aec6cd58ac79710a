// Scene "Game2_MixDetergent": a glass tub of water on a laundry-room counter
// with three spouts above it; the player holds the detergent buttons to pour,
// watches the mix bar, and washes once the water reaches the fill line. The
// wash happens at a washing machine standing to the right of the counter.

#include "core/routing/game_setting_asset.h"
#include "engine/assets/string_table.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/metaball.h"
#include "engine/render/metaball_pass.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game2/detergent_catalogue.h"
#include "game2/detergent_mix_bar.h"
#include "game2/game2_data_manager.h"
#include "game2/game2_scene.h"
#include "game2/game2_set_builder.h"
#include "game2/game2_views.h"
#include "game2/game2_wash_controller.h"
#include "game2/injection_detergent_object.h"
#include "game2/viewpoint_camera.h"
#include "game2/water_level_point.h"
#include "minigame/effect_factory.h"
#include "minigame/evaluation_effect_controller.h"
#include "minigame/view_builder.h"
#include "ui/ui_factory.h"

using namespace ui_factory;
using namespace game2_set;

namespace {

engine::GameObject* Viewpoint(const std::string& name, glm::vec3 position, glm::vec3 euler) {
    engine::GameObject* o = Empty(name, position);
    o->transform.SetEulerAngles(euler);
    return o;
}

// One slot of the mix bar: its target segment (in the targets row) and its
// fill (in the fills row, scaled by the share).
DetergentItem BarSlot(engine::GameObject* targets, engine::GameObject* fills, int i) {
    DetergentItem item;
    item.Root = Rect(targets, "Target" + std::to_string(i), {0.0f, 0.5f}, {0, 0}, {449, 96});
    item.RateRangeImage = Image(&item.Root->gameObject(), "Range", "Textures/UI/bar_range_white",
                                {0.5f, 0.5f}, {0, 0}, {449, 96});
    item.RateRangeImage->rectTransform()->anchorMin = {0, 0};
    item.RateRangeImage->rectTransform()->anchorMax = {1, 1};
    item.RateRangeImage->rectTransform()->sizeDelta = {0, 0};
    // The bottle icon stands on the bar's frame, clear of the segment's symbol.
    item.IconImage = Image(&item.Root->gameObject(), "Icon", "Textures/Detergent/icon_0",
                           {0.5f, 1.0f}, {0, 118}, {120, 120});
    item.BarRoot = Rect(fills, "Fill" + std::to_string(i), {0.0f, 0.5f}, {0, 0}, {1347, 56});
    item.BarRoot->pivot = {0.0f, 0.5f};
    item.BarRoot->transform().localScale = {0.0f, 1.0f, 1.0f};
    item.BarImage = Image(&item.BarRoot->gameObject(), "Bar", "Textures/UI/bar_fill_white",
                          {0.5f, 0.5f}, {0, 0}, {1347, 56});
    item.BarImage->rectTransform()->anchorMin = {0, 0};
    item.BarImage->rectTransform()->anchorMax = {1, 1};
    item.BarImage->rectTransform()->sizeDelta = {0, 0};
    return item;
}

engine::HorizontalLayoutGroup* Row(engine::GameObject* o, float spacing, engine::TextAnchor align) {
    auto* row = o->AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = spacing;
    row->childAlignment = align;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    return row;
}

// The detergents' liquid looks and the mixed liquid's, drawn by the camera's
// metaball pass.
struct Liquids {
    std::vector<std::shared_ptr<engine::Material>> detergentMat;
    std::shared_ptr<engine::Material> mixedMat;
};

Liquids BuildLiquidMaterials() {
    Liquids liquids;
    auto& detergentMat = liquids.detergentMat;
    for (int i = 0; i < 3; ++i)
        detergentMat.push_back(std::make_shared<engine::Material>(
            engine::MetaballBlobShader(), "Detergent" + std::to_string(i + 1)));
    auto& mixedMat = liquids.mixedMat;
    mixedMat = std::make_shared<engine::Material>(engine::MetaballBlobShader(), "MixedDetergent");
    mixedMat->SetMainColor({0.62f, 0.84f, 1.0f, 0.75f});  // clear water until a detergent joins

    return liquids;
}

// Where the camera stands for the mix, for the drawer and for the result.
struct Viewpoints {
    engine::GameObject* mix = nullptr;
    engine::GameObject* drawer = nullptr;
    engine::GameObject* washer = nullptr;
};

Viewpoints BuildCameraAndSun(const Liquids& liquids) {
    const auto& detergentMat = liquids.detergentMat;
    const auto& mixedMat = liquids.mixedMat;
    engine::GameObject* vpMix = Viewpoint("ViewMix", {0.0f, 1.9f, -10.0f}, {2.0f, 0, 0});
    engine::GameObject* vpDrawer =
        Viewpoint("ViewDrawer", {WASHER_X - 0.4f, 5.9f, -6.2f}, {24.0f, 0, 0});
    // The result frames the washer in the middle band: the grade above it,
    // the way on below it, on the counter's front.
    engine::GameObject* vpWasher = Viewpoint("ViewWasher", {WASHER_X, 2.0f, -9.5f}, {0.0f, 0, 0});
    engine::GameObject* cameraObject = engine::CreateGameObject("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 60.0f;
    camera->backgroundColor = {0.93f, 0.95f, 1.0f};
    cameraObject->AddComponent<ViewpointCamera>()->viewpoints = {vpMix, vpDrawer, vpWasher};
    auto* liquidPass = cameraObject->AddComponent<engine::MetaballPass>();
    liquidPass->passLayer = engine::LayerMask::WATER;
    liquidPass->layers = {{engine::LayerMask::DETERGENT1, detergentMat[0]},
                          {engine::LayerMask::DETERGENT2, detergentMat[1]},
                          {engine::LayerMask::DETERGENT3, detergentMat[2]},
                          {engine::LayerMask::MIXED_DETERGENT, mixedMat}};
    engine::GameObject* sun = engine::CreateGameObject("Sun");
    sun->transform.SetEulerAngles({40.0f, -25.0f, 0.0f});
    sun->AddComponent<engine::Light>()->intensity = 1.05f;

    return {vpMix, vpDrawer, vpWasher};
}

// The pouring, with the fill and overflow probes in the tub.
InjectionDetergentObject* BuildInjection(const Tub& tub, const Liquids& liquids) {
    const auto& detergentMat = liquids.detergentMat;
    const auto& mixedMat = liquids.mixedMat;
    engine::GameObject* probes = Empty("Probes", {0, 0, 0}, &tub.root->transform);
    auto lineOff = MarkerLook({1.0f, 1.0f, 1.0f, 0.85f});
    auto lineOn = MarkerLook({0.35f, 0.95f, 0.45f, 1.0f});
    auto lineOver = MarkerLook({1.0f, 0.4f, 0.4f, 1.0f});
    auto* injection =
        engine::CreateGameObject("InjectionDetergent")->AddComponent<InjectionDetergentObject>();
    injection->Root = &tub.liquid->transform;
    injection->metaballBase = Drop();
    injection->injectionStartPositionList = tub.spouts;
    injection->detergentMat = detergentMat;
    injection->mixedDetergentMat = mixedMat;
    injection->bottleList = tub.bottles;
    injection->bottleModelList = tub.bottleModels;
    injection->waterLevelClearMat = lineOn;
    injection->waterLevelOverMat = lineOver;
    injection->waterLevelMat = lineOff;
    for (int i = 0; i < 3; ++i) {
        engine::MeshRenderer* marker = nullptr;
        injection->clearWaterLevelList.push_back(Probe("FillLine" + std::to_string(i),
                                                       {(i - 1) * 1.1f, FILL_LINE, 0},
                                                       &probes->transform, lineOff, marker));
        injection->clearWaterLevelMeshList.push_back(marker);
    }
    for (int i = 0; i < 2; ++i) {
        engine::MeshRenderer* marker = nullptr;
        injection->overWaterLevelList.push_back(Probe("OverLine" + std::to_string(i),
                                                      {i == 0 ? -1.1f : 1.1f, OVER_LINE, 0},
                                                      &probes->transform, lineOff, marker));
        injection->overWaterLevelMeshList.push_back(marker);
    }

    return injection;
}

// The grade's emoji over the washer.
EvaluationEffectController* BuildEvaluationEffect() {
    engine::GameObject* effects = Empty("EvaluationEffect", {WASHER_X, 2.4f, -3.0f});
    auto* evaluationEffect = effects->AddComponent<EvaluationEffectController>();
    evaluationEffect->successParticle = effect_factory::EmojiBurst(
        "Success", {WASHER_X, 1.6f, -3.0f}, &effects->transform, 8, 0.9f);
    evaluationEffect->failureParticle = effect_factory::EmojiBurst(
        "Failure", {WASHER_X, 1.6f, -3.0f}, &effects->transform, 5, 0.9f);
    // The bursts restart by reactivation: they play on activation and start hidden.
    for (engine::GameObject* p :
         {evaluationEffect->successParticle, evaluationEffect->failureParticle}) {
        p->GetComponent<engine::ParticleSystem>()->playOnAwake = true;
        p->SetActive(false);
    }
    evaluationEffect->successEmojiRenderer =
        evaluationEffect->successParticle->GetComponent<engine::ParticleSystemRenderer>();
    evaluationEffect->failureEmojiRenderer =
        evaluationEffect->failureParticle->GetComponent<engine::ParticleSystemRenderer>();
    auto emoji = [](const char* name) {
        return engine::Texture2D::Load(std::string("Textures/Emoji/") + name);
    };
    evaluationEffect->emojiList = {
        {EvaluationType::RankA, emoji("good_party")}, {EvaluationType::RankA, emoji("good_stars")},
        {EvaluationType::RankB, emoji("good_smile")}, {EvaluationType::RankB, emoji("good_thumbs")},
        {EvaluationType::RankC, emoji("bad_dizzy")},  {EvaluationType::RankC, emoji("bad_weary")},
    };

    return evaluationEffect;
}

Game2StartView* BuildStartView(engine::GameObject* canvas) {
    // Start view: what to do, in one look.
    auto* startView = view_builder::AddView<Game2StartView>(canvas, "StartView");
    view_builder::AddTapArea(startView);
    view_builder::StartPanel panel;
    panel.backdropSize = {960, 460};
    panel.title = engine::Tr("game2.title");
    panel.titleAt = {0, 120};
    panel.instruction = engine::Tr("game2.instruction");
    panel.instructionFontSize = 46.0f;
    panel.instructionSize = {880, 200};
    view_builder::LayOutStartPanel(startView->root, panel);
    view_builder::LayOutHandAndTap(startView->root, 0.36f, 0.46f);

    return startView;
}

// The mix bar along the top: one target and one fill slot per detergent.
DetergentMixBar* BuildMixBar(engine::GameObject* gameRoot) {
    engine::RectTransform* barArea = Rect(gameRoot, "MixBar", {0.5f, 1.0f}, {0, -330}, {1347, 96});
    barArea->transform().localScale = {0.72f, 0.72f, 1.0f};
    Image(&barArea->gameObject(), "Frame", "Textures/UI/progress_frame", {0.5f, 0.5f}, {0, 0},
          {1400, 130});
    engine::RectTransform* targets =
        Rect(&barArea->gameObject(), "Targets", {0.5f, 0.5f}, {0, 0}, {1347, 96});
    Row(&targets->gameObject(), 0, engine::TextAnchor::MiddleLeft);
    engine::RectTransform* fills =
        Rect(&barArea->gameObject(), "Fills", {0.5f, 0.5f}, {0, 0}, {1347, 56});
    auto* fillRow = Row(&fills->gameObject(), 0, engine::TextAnchor::MiddleLeft);
    fillRow->childScaleWidth = true;
    // Over the fills: each segment's symbol, placed by the bar at its middle.
    engine::RectTransform* symbols =
        Rect(&barArea->gameObject(), "Symbols", {0.5f, 0.5f}, {0, 0}, {1347, 96});
    auto* mixBar = barArea->gameObject().AddComponent<DetergentMixBar>();
    mixBar->layoutGroup = fillRow;
    for (int i = 0; i < 3; ++i) {
        DetergentItem item = BarSlot(&targets->gameObject(), &fills->gameObject(), i);
        item.SymbolImage = Image(&symbols->gameObject(), "Symbol" + std::to_string(i), "",
                                 {0.0f, 0.5f}, {0, 0}, {104, 104});
        item.SymbolImage->gameObject().SetActive(false);
        mixBar->detergentItemList.push_back(item);
    }

    return mixBar;
}

// The three detergent buttons along the bottom, each with its press cover.
void BuildDetergentButtons(engine::GameObject* gameRoot, Game2GameView* gameView,
                           DetergentMixBar* mixBar) {
    engine::RectTransform* buttons =
        Rect(gameRoot, "DetergentButtons", {0.5f, 0.0f}, {0, 390}, {1000, 270});
    Row(&buttons->gameObject(), 60, engine::TextAnchor::MiddleCenter);
    for (int i = 0; i < 3; ++i) {
        engine::Button* b =
            Button(&buttons->gameObject(), "Detergent" + std::to_string(i),
                   "Textures/UI/button_detergent", {0.5f, 0.5f}, {0, 0}, {260, 260}, nullptr);
        auto* trigger = b->gameObject().AddComponent<engine::EventTrigger>();
        trigger->AddEntry(
            engine::EventTriggerType::PointerDown,
            [gameView, i](engine::PointerEventData&) { gameView->OnDownDetergentButton(i); });
        trigger->AddEntry(
            engine::EventTriggerType::PointerUp,
            [gameView, i](engine::PointerEventData&) { gameView->OnUpDetergentButton(i); });
        mixBar->detergentItemList[i].ButtonImage = b->gameObject().GetComponent<engine::UIImage>();
        mixBar->detergentItemList[i].ButtonIconImage =
            Image(&b->gameObject(), "Icon", "Textures/Detergent/icon_0", {0.5f, 0.5f}, {0, 12},
                  {170, 170});
        // The cover swallows presses while the tub takes no more.
        engine::Button* cover = Button(&b->gameObject(), "Cover", "Textures/UI/button_cover",
                                       {0.5f, 0.5f}, {0, 0}, {260, 260}, nullptr);
        cover->transition = engine::Selectable::Transition::None;
        cover->gameObject().SetActive(false);
        gameView->detergentButtonList.push_back(b);
        gameView->detergentButtonCoverList.push_back(&cover->gameObject());
    }
}

Game2GameView* BuildGameView(engine::GameObject* canvas, Game2WashController* wash) {
    // Game view: level and mix bar along the top, buttons along the bottom.
    auto* gameView = view_builder::AddView<Game2GameView>(canvas, "GameView");
    engine::GameObject* gameRoot = gameView->root;
    gameView->levelText = view_builder::LevelText(gameRoot, 72.0f, {0, -120}, {800, 100});

    DetergentMixBar* mixBar = BuildMixBar(gameRoot);
    gameView->progressBar = mixBar;
    BuildDetergentButtons(gameRoot, gameView, mixBar);
    gameView->washButton =
        Button(gameRoot, "WashButton", "Textures/UI/button_wash_off", {0.5f, 0.0f}, {0, 120},
               {520, 170}, [gameView] { gameView->OnClickStartWashButton(); });
    gameView->washButtonImageList = {engine::Texture2D::Load("Textures/UI/button_wash_off"),
                                     engine::Texture2D::Load("Textures/UI/button_wash_on")};
    wash->gaemView = gameView;
    // Above the buttons: the warning as the drop cap nears.
    gameView->fullWarningText =
        view_builder::Caption(gameRoot, "FullWarning", engine::Tr(Game2GameView::ALMOST_FULL_TEXT),
                              50.0f, {0.5f, 0.0f}, {0, 600});
    gameView->fullWarningText->color = palette::Sun;
    gameView->fullWarning = &gameView->fullWarningText->transform().GetParent()->gameObject();
    gameView->fullWarning->SetActive(false);

    return gameView;
}

Game2ResultView* BuildResultView(engine::GameObject* canvas) {
    // Result view: the grade picture, the way on, and the option button.
    auto* resultView = view_builder::AddView<Game2ResultView>(canvas, "ResultView");
    engine::GameObject* resultRoot = resultView->root;
    view_builder::AddTapArea(resultView);
    resultView->evaluationImage =
        Image(resultRoot, "Grade", "Textures/Grades/rank_a", {0.5f, 0.78f}, {0, 0}, {960, 320});
    auto grade = [](const char* name) {
        return engine::Texture2D::Load(std::string("Textures/Grades/") + name);
    };
    resultView->evaluationTextList = {{EvaluationType::RankA, grade("rank_a")},
                                      {EvaluationType::RankB, grade("rank_b")},
                                      {EvaluationType::RankC, grade("rank_c")}};
    engine::GameObject* next =
        &Rect(resultRoot, "Next", {0.5f, 0.16f}, {0, 0}, {900, 300})->gameObject();
    Image(next, "NextLabel", "Textures/UI/button_label_next", {0.5f, 0.5f}, {0, 40}, {480, 200});
    view_builder::Caption(next, "Tap", engine::Tr("common.tap_to_continue"), 52.0f, {0.5f, 0.5f},
                          {0, -120});
    next->SetActive(false);
    resultView->nextGameButton = next;
    view_builder::AddOptionButton(resultView, canvas);

    return resultView;
}

}  // namespace

void BuildGame2Scene(engine::Scene&) {
    // --- Data ---
    engine::GameObject* dataObject = engine::CreateGameObject("Game2DataManager");
    dataObject->AddComponent<Game2DataManager>()->detergentInfoList = DetergentCatalogue();

    const Liquids liquids = BuildLiquidMaterials();
    const Viewpoints viewpoints = BuildCameraAndSun(liquids);
    engine::GameObject* vpMix = viewpoints.mix;
    engine::GameObject* vpDrawer = viewpoints.drawer;

    // --- Room, tub, spouts and probes ---
    BuildRoom();
    Tub tub = BuildTub();
    InjectionDetergentObject* injection = BuildInjection(tub, liquids);

    // --- Washer and the wash ---
    Washer washer = BuildWasher(liquids.mixedMat);
    EvaluationEffectController* evaluationEffect = BuildEvaluationEffect();

    auto* wash = engine::CreateGameObject("WashController")->AddComponent<Game2WashController>();
    wash->cameraPositionList = {vpMix, vpDrawer};
    wash->mixedDetergentPositionList = washer.cupPlaces;
    wash->dispenserPositionList = washer.dispenserStops;
    wash->mixedDetergent = washer.cup;
    wash->dispenser = washer.dispenser;
    wash->bubbleObject = washer.bubbles;
    wash->mixedDetergentObjectList = {washer.cupTilt};
    wash->hideObjectList = {tub.root, tub.liquid};
    wash->bottom = washer.bottom;
    wash->laundryStateMachine = washer.laundry;
    wash->evaluationEffect = evaluationEffect;

    // --- Screens ---
    engine::GameObject* controllerObject = engine::CreateGameObject("Game2Scene");
    auto* controller = controllerObject->AddComponent<Game2Scene>();
    controller->gameSetting = DefaultGameSettingAsset();
    controller->injectionDetergent = injection;
    controller->washController = wash;

    engine::GameObject* canvas = Canvas("Canvas", 0);
    controller->startView = BuildStartView(canvas);
    controller->gameView = BuildGameView(canvas, wash);
    controller->resultView = BuildResultView(canvas);
}
