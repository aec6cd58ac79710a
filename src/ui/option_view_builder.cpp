#include "ui/option_view_builder.h"

#include "engine/anim/animator.h"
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
#include "ui/general_dialog.h"
#include "ui/pelmar_option_view.h"
#include "ui/ui_factory.h"

using namespace ui_factory;

namespace {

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
    engine::Label* title = Text(o, "Caption", caption, 64.0f, palette::White, {0.5f, 1.0f},
                                {0, -75}, {size.x - 160, 110});
    dialog->captionText = title;
    return dialog;
}

engine::Toggle* Switch(engine::GameObject* parent, const std::string& name, float y,
                       const std::string& icon, engine::Label** label, const std::string& text,
                       std::function<void()> onChange) {
    engine::RectTransform* row = Rect(parent, name, {0.5f, 1.0f}, {0, y}, {720, 150});
    Image(&row->gameObject(), "Icon", icon, {0.0f, 0.5f}, {60, 0}, {110, 110}, palette::Ink);
    // Elements are placed by their pivot, which is their anchor: a left-anchored
    // label starts at its x, a right-anchored switch ends at its x.
    *label = Text(&row->gameObject(), "Label", text, 58.0f, palette::Ink, {0.0f, 0.5f}, {200, 0},
                  {260, 120}, engine::TextAnchor::MiddleLeft);
    engine::UIImage* off = Image(&row->gameObject(), "Switch", "Textures/UI/toggle_off",
                                 {1.0f, 0.5f}, {-30, 0}, {220, 110});
    off->raycastTarget = true;
    engine::UIImage* on =
        Image(&off->gameObject(), "On", "Textures/UI/toggle_on", {0.5f, 0.5f}, {0, 0}, {220, 110});
    auto* toggle = off->gameObject().AddComponent<engine::Toggle>();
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

    // Settings panel.
    GeneralDialog* settings = Panel(root, "SettingDialog", {900, 1460}, "Options");
    engine::GameObject* s = &settings->gameObject();
    auto& sd = view->settingDialog;
    sd.Root = s;
    sd.Dialog = settings;
    sd.BGMToggle = Switch(s, "Music", -390, "Textures/UI/icon_music", &sd.BGMLabel, "Music",
                          [view] { view->OnValueChangedBGM(); });
    sd.SEToggle = Switch(s, "Sound", -540, "Textures/UI/icon_sound", &sd.SELabel, "Sound",
                         [view] { view->OnValueChangedSE(); });
    auto link = [&](const std::string& name, float y, engine::Label** label,
                    std::function<void()> onClick) {
        engine::Button* b = Button(s, name, "Textures/UI/button_pill_blue", {0.5f, 1.0f}, {0, y},
                                   {620, 140}, std::move(onClick), name, 54.0f);
        *label =
            b->gameObject().transform.Find("Label")->gameObject().GetComponent<engine::Label>();
    };
    link("Opinions", -720, &sd.ContactLabel, [view] { view->OnClickContactButton(); });
    link("Terms of Use", -870, &sd.UserPolicyLabel, [view] { view->OnClickUserPolicyButton(); });
    link("Privacy Policy", -1020, &sd.PrivacyPolicyLabel,
         [view] { view->OnClickPrivacyPolicyButton(); });
    engine::Button* close = Button(
        s, "Close", "Textures/UI/button_pill_grey", {0.5f, 0.0f}, {0, 70}, {440, 140},
        [view] { view->OnClickCloseSettingDialogButton(); }, "Close", 54.0f);
    sd.CloseLabel =
        close->gameObject().transform.Find("Label")->gameObject().GetComponent<engine::Label>();

    // Document panel, over the settings.
    GeneralDialog* documents = Panel(root, "ScrollDialog", {960, 1560}, "");
    engine::GameObject* d = &documents->gameObject();
    auto& sc = view->scrollDialog;
    sc.Root = d;
    sc.Dialog = documents;
    engine::RectTransform* viewport = Stretch(d, "ScrollView");
    viewport->SetOffsets({70, 250}, {-70, -420});  // below the caption band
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
        d, "Close", "Textures/UI/button_pill_grey", {0.5f, 0.0f}, {0, 110}, {440, 140},
        [view] { view->OnClickCloseScrollDialogButton(); }, "Close", 54.0f);
    sc.CloseLabel =
        closeDoc->gameObject().transform.Find("Label")->gameObject().GetComponent<engine::Label>();
    return view;
}
