#include "minigame/coverage_views_builder.h"

#include "engine/assets/string_table.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "minigame/effect_factory.h"
#include "minigame/praise_text_manager.h"
#include "minigame/result_tap_guard.h"

using namespace ui_factory;

namespace coverage_views {

namespace {

// "Tap to ..." in white on a dark pill ("TapBackdrop", the label "Tap" inside it).
void TapCaption(engine::GameObject* root, const std::string& text, glm::vec2 anchor, glm::vec2 at) {
    engine::UIImage* pill =
        Image(root, "TapBackdrop", "Textures/UI/panel_dark", anchor, at, {640, 120});
    engine::Label* tap = Text(&pill->gameObject(), "Tap", text, 56.0f, palette::White, {0.5f, 0.5f},
                              {0, 0}, {600, 100});
    tap->wordWrap = false;
    ShrinkToFit(tap);
    tap->outline = 4.0f;
    tap->outlineColor = palette::Ink;
}

}  // namespace

Game3ResultEffect* BuildResultEffect(glm::vec3 confettiAt, glm::vec3 emojiAt, float emojiSize) {
    engine::GameObject* effects = engine::CreateGameObject("ResultEffect");
    auto* effect = effects->AddComponent<Game3ResultEffect>();
    effect->confettiEffect = effect_factory::Confetti("Confetti", confettiAt, &effects->transform);
    effect->emojiEffect =
        effect_factory::EmojiBurst("Emoji", emojiAt, &effects->transform, 8, emojiSize);
    using Grade = Game3ResultEffect::GameEvaluation;
    effect->emojiList = {
        {Grade::Great, engine::Texture2D::Load("Textures/Emoji/good_party")},
        {Grade::Good, engine::Texture2D::Load("Textures/Emoji/good_smile")},
        {Grade::Fail, engine::Texture2D::Load("Textures/Emoji/bad_cry")},
    };
    return effect;
}

void LayOutStartView(HintStartView& view, const std::string& title, const std::string& instruction,
                     const std::string& hintPicture) {
    engine::GameObject* root = view.root;
    view_builder::AddTapArea(&view);
    view_builder::StartPanel panel;
    // Where the level and the progress bar come during play.
    panel.anchorY = 1.0f - 205.0f / 1920.0f;
    panel.backdropSize = {960, 330};
    panel.titleAt = {0, 68};
    panel.instructionAt = {0, -62};
    panel.title = title;
    panel.instruction = instruction;
    view_builder::LayOutStartPanel(root, panel);
    // On a dark pill of its own: the board under it is busy.
    TapCaption(root, engine::Tr("common.tap_to_start"), {0.5f, 0.0f}, {0, 60});
    engine::GameObject* guide =
        &Rect(root, "Guide", {0.5f, 0.3f}, {0, 0}, {640, 384})->gameObject();
    Image(guide, "Path", hintPicture, {0.5f, 0.5f}, {0, 0}, {580, 344});
    Image(guide, "Hand", "Textures/UI/guide_hand", {0.5f, 0.5f}, {170, -80}, {180, 180});
    view.guideObject = guide;
}

PlayAreaFraming* FramePlayArea(engine::GameObject* camera, glm::vec3 center, glm::vec2 size,
                               HintStartView& start, PraiseGameView& game) {
    auto* framing = camera->AddComponent<PlayAreaFraming>();
    framing->camera = camera->GetComponent<engine::Camera>();
    framing->areaCenter = center;
    framing->areaSize = size;
    framing->toolReach = 0.6f;
    framing->above = game.hudRects;
    auto rectOf = [&](const char* name) {
        engine::Transform* t = start.root->transform.Find(name);
        return t ? t->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    };
    framing->above.push_back(rectOf("Backdrop"));
    framing->below.push_back(rectOf("TapBackdrop"));
    return framing;
}

void LayOutGameView(PraiseGameView& view, engine::GameObject* canvas) {
    engine::GameObject* root = view.root;
    view.levelText = view_builder::LevelText(root);
    engine::UIImage* frame = Image(root, "ProgressFrame", "Textures/UI/progress_frame",
                                   {0.5f, 1.0f}, {0, -260}, {760, 96});
    engine::UIImage* fill = Image(root, "ProgressFill", "Textures/UI/progress_fill", {0.5f, 1.0f},
                                  {-360, -260}, {720, 72});
    fill->rectTransform()->pivot = {0.0f, 1.0f};  // fills from the left
    fill->rectTransform()->anchoredPosition = {-360, -272};
    auto* bar = fill->gameObject().AddComponent<ProgressBar>();
    bar->barObject = &fill->gameObject();
    view.progressBar = bar;
    view.progressText = Text(root, "Percent", engine::Tr("common.percent", {{"percent", "0"}}),
                             60.0f, palette::White, {0.5f, 1.0f}, {0, -262}, {300, 90});
    view.progressText->outline = 5.0f;
    view.progressText->outlineColor = palette::Ink;
    view.hudRects = {view.levelText->rectTransform(), frame->rectTransform(),
                     view.progressText->rectTransform()};
    for (int i = 1; i <= 5; ++i)
        view.praiseTextList.push_back(
            engine::Texture2D::Load("Textures/Praise/praise_" + std::to_string(i)));
    engine::RectTransform* praiseParent = Rect(root, "PraiseParent", {0.0f, 0.0f}, {0, 0}, {0, 0});
    praiseParent->pivot = {0.0f, 0.0f};
    view.PraiseTextParent = &praiseParent->gameObject();
    view.canvas = canvas->GetComponent<engine::Canvas>();
    view.PraiseTextObject = [](engine::Transform* parent) {
        engine::GameObject* p = &parent->gameObject();
        engine::UIImage* image =
            Image(p, "Praise", "Textures/Praise/praise_1", {0.0f, 0.0f}, {0, 0}, {512, 160});
        auto* praise = image->gameObject().AddComponent<PraiseTextManager>();
        praise->moveValue = 260.0f;
        praise->lifeTime = 1.0f;
        return &image->gameObject();
    };
}

void LayOutResultView(CaptionResultView& view, engine::GameObject* canvas,
                      Game3ResultEffect* effect) {
    engine::GameObject* root = view.root;
    view.resultEffect = effect;
    // The player may still be scrubbing when the result comes up: only a
    // fresh tap on the settled screen moves on.
    auto* guard = root->AddComponent<ResultTapGuard>();
    guard->tapArea = ScreenButton(root, "TapArea", [v = &view] { v->OnClickScreen(); });
    view.resultTextImage =
        Image(root, "Caption", "Textures/Captions/great", {0.5f, 0.7f}, {0, 0}, {960, 320});
    for (const char* c : {"great", "perfect", "awesome", "nice", "clear"})
        view.resultTextImageList.push_back(
            engine::Texture2D::Load(std::string("Textures/Captions/") + c));
    Image(root, "Next", "Textures/UI/button_label_next", {0.5f, 0.2f}, {0, 0}, {480, 200});
    TapCaption(root, engine::Tr("common.tap_to_continue"), {0.5f, 0.12f}, {0, 0});
    view_builder::AddOptionButton(&view, canvas);
}

engine::GameObject* DragArea(glm::vec3 at, float size) {
    engine::GameObject* o = engine::CreateGameObject("DragArea");
    o->transform.localPosition = at;
    o->transform.localScale = {size, size, 1.0f};  // x by (local y =) z
    return o;
}

}  // namespace coverage_views
