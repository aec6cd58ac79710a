#include "ui/option_view_builder.h"

#include "engine/anim/animator.h"
#include "engine/assets/string_table.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "ui/dialog_animations.h"
#include "ui/dialog_frame_layout.h"
#include "ui/general_dialog.h"
#include "ui/pelmar_option_view.h"
#include "ui/ui_factory.h"

using namespace ui_factory;

namespace {

// Elements are placed by their pivot, which is their anchor: a top-anchored
// element's y is its top edge, a bottom-anchored one's its bottom edge; a
// left-anchored label starts at its x, a right-anchored switch ends at its x.
constexpr float CAPTION_HEIGHT = 120;
constexpr float CAPTION_CENTRE = (dialog_frame::BAND_TOP + dialog_frame::BAND_BOTTOM) / 2;
constexpr glm::vec2 CLOSE_SIZE{440, 130};
constexpr glm::vec2 SWITCH_TARGET{240, 130};
constexpr float CLOSE_Y = dialog_frame::FOOTER_CENTRE - CLOSE_SIZE.y / 2;
// The document panel keeps this much of the screen clear above and below it.
constexpr float DOCUMENT_SCREEN_MARGIN = 110;

// A dialog panel: a framed sheet with a caption band, popping in and out.
GeneralDialog* Panel(engine::GameObject* parent, const std::string& name, glm::vec2 size,
                     const std::string& caption) {
    engine::UIImage* sheet =
        Image(parent, name, "Textures/UI/dialog_frame", {0.5f, 0.5f}, {0, 0}, size);
    sheet->raycastTarget = true;
    engine::GameObject* o = &sheet->gameObject();
    o->AddComponent<engine::CanvasGroup>();
    auto* animator = o->AddComponent<engine::Animator>();
    animator->SetController(DialogAnimatorController());
    auto* dialog = o->AddComponent<GeneralDialog>();
    dialog->dialogStateMachine = animator;
    // Centred in the caption band, on one line, clear of the seam above it.
    engine::Label* title =
        Text(o, "Caption", caption, 64.0f, palette::White, {0.5f, 1.0f},
             {0, CAPTION_HEIGHT / 2 - CAPTION_CENTRE}, {size.x - 200, CAPTION_HEIGHT});
    title->wordWrap = false;
    ShrinkToFit(title);
    title->outline = 4.0f;
    title->outlineColor = {0.75f, 0.18f, 0.45f, 0.8f};
    dialog->captionText = title;
    return dialog;
}

engine::Toggle* Switch(engine::GameObject* parent, const std::string& name, float y,
                       const std::string& icon, engine::Label** label, const std::string& text,
                       std::function<void()> onChange) {
    engine::RectTransform* row = Rect(parent, name, {0.5f, 1.0f}, {0, y}, {720, 150});
    Image(&row->gameObject(), "Icon", icon, {0.0f, 0.5f}, {60, 0}, {110, 110}, palette::Ink);
    *label = Text(&row->gameObject(), "Label", text, 58.0f, palette::Ink, {0.0f, 0.5f}, {200, 0},
                  {260, 120}, engine::TextAnchor::MiddleLeft);
    (*label)->wordWrap = false;
    ShrinkToFit(*label);
    // The switch's picture is 220 x 110; the part that takes the tap is the
    // 48 dp target around it.
    engine::RectTransform* target =
        Rect(&row->gameObject(), "Switch", {1.0f, 0.5f}, {-20, 0}, SWITCH_TARGET);
    engine::UIImage* hit = target->gameObject().AddComponent<engine::UIImage>();
    hit->color = {1, 1, 1, 0};
    hit->raycastTarget = true;
    Image(&target->gameObject(), "Off", "Textures/UI/toggle_off", {0.5f, 0.5f}, {0, 0}, {220, 110});
    engine::UIImage* on = Image(&target->gameObject(), "On", "Textures/UI/toggle_on", {0.5f, 0.5f},
                                {0, 0}, {220, 110});
    auto* toggle = target->gameObject().AddComponent<engine::Toggle>();
    toggle->graphic = on;
    toggle->isOn = true;
    toggle->onValueChanged.AddPersistentListener([onChange](bool) { onChange(); });
    return toggle;
}

}  // namespace

PelmarOptionView* BuildOptionView(engine::GameObject* canvas) {
    engine::RectTransform* rootRect = Stretch(canvas, "OptionView");
    engine::GameObject* root = &rootRect->gameObject();
    auto* view = root->AddComponent<PelmarOptionView>();
    view->root = root;

    // Dims the game behind and swallows taps meant for it.
    engine::UIImage* shade = Stretch(root, "Shade")->gameObject().AddComponent<engine::UIImage>();
    shade->color = {0.08f, 0.10f, 0.20f, 0.55f};
    shade->raycastTarget = true;

    // Settings panel: two switches and three links inside the frame, the
    // Close button in the footer below it.
    GeneralDialog* settings = Panel(root, "SettingDialog", {900, 1300}, engine::Tr("option.title"));
    engine::GameObject* s = &settings->gameObject();
    auto& sd = view->settingDialog;
    sd.Root = s;
    sd.Dialog = settings;
    sd.BGMToggle = Switch(s, "Music", -280, "Textures/UI/icon_music", &sd.BGMLabel,
                          engine::Tr("option.music"), [view] { view->OnValueChangedBGM(); });
    sd.SEToggle = Switch(s, "Sound", -430, "Textures/UI/icon_sound", &sd.SELabel,
                         engine::Tr("option.sound"), [view] { view->OnValueChangedSE(); });
    // The links are named in English (scene data); their captions are the
    // option screen's to set (PelmarOptionView::Init).
    auto link = [&](const std::string& name, float y, engine::Label** label,
                    std::function<void()> onClick) {
        engine::Button* b = Button(s, name, "Textures/UI/button_pill_blue", {0.5f, 1.0f}, {0, y},
                                   {620, 140}, std::move(onClick), name, 54.0f);
        *label =
            b->gameObject().transform.Find("Label")->gameObject().GetComponent<engine::Label>();
    };
    link("Opinions", -610, &sd.ContactLabel, [view] { view->OnClickContactButton(); });
    link("Terms of Use", -760, &sd.UserPolicyLabel, [view] { view->OnClickUserPolicyButton(); });
    link("Privacy Policy", -910, &sd.PrivacyPolicyLabel,
         [view] { view->OnClickPrivacyPolicyButton(); });
    engine::Button* close = Button(
        s, "Close", "Textures/UI/button_pill_grey", {0.5f, 0.0f}, {0, CLOSE_Y}, CLOSE_SIZE,
        [view] { view->OnClickCloseSettingDialogButton(); }, engine::Tr("option.close"), 54.0f);
    sd.CloseLabel =
        close->gameObject().transform.Find("Label")->gameObject().GetComponent<engine::Label>();

    // Document panel, over the settings, as tall as the screen allows. The
    // text scrolls inside the frame's content area (its slice insets, which
    // come with the art); the Close button sits in the footer below it.
    GeneralDialog* documents = Panel(root, "ScrollDialog", {960, 0}, "");
    engine::GameObject* d = &documents->gameObject();
    engine::RectTransform* sheet = documents->gameObject().GetComponent<engine::RectTransform>();
    sheet->anchorMin = {0.5f, 0.0f};
    sheet->anchorMax = {0.5f, 1.0f};
    sheet->sizeDelta = {960, -2 * DOCUMENT_SCREEN_MARGIN};
    auto& sc = view->scrollDialog;
    sc.Root = d;
    sc.Dialog = documents;
    engine::RectTransform* viewport = Stretch(d, "ScrollView");
    engine::UIImage* sheetImage = documents->gameObject().GetComponent<engine::UIImage>();
    const engine::SpriteBorder frame =
        sheetImage->HasBorder() ? sheetImage->sprite->border : engine::SpriteBorder{};
    viewport->SetOffsets({frame.left, frame.bottom}, {-frame.right, -frame.top});
    viewport->gameObject().AddComponent<engine::UIImage>()->color = {1, 1, 1, 0.0f};
    viewport->gameObject().GetComponent<engine::UIImage>()->raycastTarget = true;
    viewport->gameObject()
        .AddComponent<engine::RectMask>();  // the document shows inside the sheet only
    sc.ScrollView = viewport->gameObject().AddComponent<engine::ScrollRect>();
    sc.ScrollView->horizontal = false;
    engine::RectTransform* content =
        Rect(&viewport->gameObject(), "Document", {0.5f, 1.0f}, {0, 0}, {820, 2400});
    content->anchorMin = {0.0f, 1.0f};
    content->anchorMax = {1.0f, 1.0f};
    content->pivot = {0.5f, 1.0f};
    content->sizeDelta = {0, 2400};
    sc.messageRichLabel = content->gameObject().AddComponent<engine::RichLabel>();
    sc.messageRichLabel->fontSize = 40.0f;
    sc.messageRichLabel->color = palette::Ink;
    sc.messageRichLabel->margin = {10, 10, 10, 0};
    // The document's own height (with the bottom margin) is what scrolls.
    content->gameObject().AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    sc.ScrollView->SetContent(content);
    engine::Button* closeDoc = Button(
        d, "Close", "Textures/UI/button_pill_grey", {0.5f, 0.0f}, {0, CLOSE_Y}, CLOSE_SIZE,
        [view] { view->OnClickCloseScrollDialogButton(); }, engine::Tr("option.close"), 54.0f);
    sc.CloseLabel =
        closeDoc->gameObject().transform.Find("Label")->gameObject().GetComponent<engine::Label>();
    return view;
}
