#include "ui/screen_templates.h"

#include "engine/anim/animator.h"
#include "engine/assets/string_table.h"
#include "engine/physics/layer_mask.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "sound/sound_manager.h"
#include "ui/custom_dialog.h"
#include "ui/de_input_ui.h"
#include "ui/dialog_animations.h"
#include "ui/dialog_frame_layout.h"
#include "ui/dialog_manager.h"
#include "ui/fade.h"
#include "ui/loading_screen.h"
#include "ui/overlay_group.h"
#include "ui/overlay_ui.h"
#include "ui/touch_screen.h"
#include "ui/ui_factory.h"

using namespace ui_factory;

namespace {

constexpr glm::vec2 PANEL_SIZE{900, 820};
constexpr float CAPTION_HEIGHT = 120;
constexpr float CAPTION_CENTRE = (dialog_frame::BAND_TOP + dialog_frame::BAND_BOTTOM) / 2;
constexpr glm::vec2 BUTTON_SIZE{300, 130};

// Display orders of the overlays: the input blocker above everything, the
// fade over the loading screen, the tap catcher below both.
constexpr int OVERLAY_UI_ORDER = 0;
constexpr int TOUCH_SCREEN_ORDER = 10;
constexpr int LOADING_SCREEN_ORDER = 20;
constexpr int FADE_ORDER = 30;
constexpr int DE_INPUT_ORDER = 40;

engine::GameObject* FullScreen(engine::Transform* parent, const std::string& name) {
    engine::GameObject* o = engine::CreateGameObject(name, parent);
    o->AddComponent<engine::RectTransform>()->Stretch();
    return o;
}

// A modal dialog: a shade over the whole screen that swallows taps, and a
// framed panel popping in with the caption in its band, the message in its
// content area and the shown buttons side by side in its footer.
template <class T>
engine::GameObject* BuildDialog(engine::Transform* parent, const char* name) {
    engine::GameObject* root = FullScreen(parent, name);
    auto* dialog = root->AddComponent<T>();
    // The shade keeps catching taps while the dialog's animations switch the
    // dialog canvas's group off, so a tap during the pop-in or pop-out never
    // falls through to the game below.
    engine::GameObject* shadeObject = FullScreen(&root->transform, "Shade");
    auto* shade = shadeObject->AddComponent<engine::UIImage>();
    shade->color = {0.08f, 0.10f, 0.20f, 0.55f};
    shadeObject->AddComponent<engine::CanvasGroup>()->ignoreParentGroups = true;

    engine::UIImage* sheet =
        Image(root, "Panel", "Textures/UI/dialog_frame", {0.5f, 0.5f}, {0, 0}, PANEL_SIZE);
    sheet->raycastTarget = true;
    engine::GameObject* panel = &sheet->gameObject();
    auto* animator = panel->AddComponent<engine::Animator>();
    animator->SetController(DialogAnimatorController());
    dialog->dialogStateMachine = animator;

    engine::Label* caption =
        Text(panel, "Caption", "", 64.0f, palette::White, {0.5f, 1.0f},
             {0, CAPTION_HEIGHT / 2 - CAPTION_CENTRE}, {PANEL_SIZE.x - 200, CAPTION_HEIGHT});
    caption->wordWrap = false;
    ShrinkToFit(caption);
    caption->outline = 4.0f;
    caption->outlineColor = {0.75f, 0.18f, 0.45f, 0.8f};
    dialog->captionText = caption;
    const float contentHeight =
        PANEL_SIZE.y - dialog_frame::INSET_TOP - dialog_frame::INSET_BOTTOM - 20;
    const float contentCentre = (dialog_frame::INSET_BOTTOM - dialog_frame::INSET_TOP) / 2.0f;
    dialog->messageText = Text(panel, "Message", "", 48.0f, palette::Ink, {0.5f, 0.5f},
                               {0, contentCentre}, {PANEL_SIZE.x - 200, contentHeight});
    ShrinkToFit(dialog->messageText.Get());

    engine::RectTransform* row =
        Rect(panel, "Buttons", {0.5f, 0.0f}, {0, dialog_frame::FOOTER_CENTRE - BUTTON_SIZE.y / 2},
             {PANEL_SIZE.x - 120, BUTTON_SIZE.y});
    auto* layout = row->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    layout->childAlignment = engine::TextAnchor::MiddleCenter;
    layout->childForceExpandWidth = false;
    layout->spacing = 30.0f;
    const std::pair<ButtonType, const char*> kinds[] = {
        {ButtonType::YES, "Textures/UI/button_pill_green"},
        {ButtonType::NO, "Textures/UI/button_pill_grey"},
        {ButtonType::NA, "Textures/UI/button_pill_orange"},
    };
    for (auto [kind, texture] : kinds) {
        const std::string name = app_system::LabelAttributeExtensions::GetLabel(kind);
        engine::Button* b =
            Button(&row->gameObject(), name, texture, {0.5f, 0.5f}, {0, 0}, BUTTON_SIZE, nullptr,
                   engine::Tr(DialogManager::ButtonTextId(kind)), 54.0f);
        dialog->buttonContents.push_back({kind, b});
    }
    return root;
}

template <class T>
T* OverlayRoot(engine::Transform* parent, const char* name, int displayOrder,
               engine::GameObject** root) {
    *root = FullScreen(parent, name);
    T* overlay = (*root)->AddComponent<T>();
    overlay->DisplayOrder = displayOrder;
    return overlay;
}

engine::GameObject* BuildFade(engine::Transform* parent) {
    engine::GameObject* root = nullptr;
    auto* fade = OverlayRoot<Fade>(parent, "Fade", FADE_ORDER, &root);
    auto* image = FullScreen(&root->transform, "Image")->AddComponent<engine::UIImage>();
    image->SetTexture("Textures/UI/white");
    image->color = {0, 0, 0, 0};
    image->raycastTarget = false;
    fade->fadeImage = image;
    return root;
}

engine::GameObject* BuildTouchScreen(engine::Transform* parent) {
    engine::GameObject* root = nullptr;
    auto* screen = OverlayRoot<TouchScreen>(parent, "TouchScreen", TOUCH_SCREEN_ORDER, &root);
    screen->eventTrigger = root->AddComponent<engine::EventTrigger>();
    return root;
}

engine::GameObject* BuildDeInputUI(engine::Transform* parent) {
    engine::GameObject* root = nullptr;
    OverlayRoot<DeInputUI>(parent, "DeInputUI", DE_INPUT_ORDER, &root);
    return root;
}

engine::GameObject* BuildLoadingScreen(engine::Transform* parent) {
    engine::GameObject* root = nullptr;
    auto* loading =
        OverlayRoot<template_::LoadingScreen>(parent, "LoadingScreen", LOADING_SCREEN_ORDER, &root);
    auto* shade = FullScreen(&root->transform, "Shade")->AddComponent<engine::UIImage>();
    shade->color = {0.08f, 0.10f, 0.20f, 0.6f};
    shade->raycastTarget = false;
    // A dark card keeps the spinner readable over any busy picture behind.
    Image(root, "Card", "Textures/UI/panel_dark", {0.5f, 0.5f}, {0, -10}, {400, 420});
    engine::UIImage* icon =
        Image(root, "LoadingIcon", "Textures/UI/loading_icon", {0.5f, 0.5f}, {0, 50}, {200, 200});
    loading->loadingIcon = &icon->gameObject();
    engine::Label* text = Text(root, "Label", engine::Tr("common.loading"), 56.0f, palette::White,
                               {0.5f, 0.5f}, {0, -115}, {360, 90});
    text->wordWrap = false;
    ShrinkToFit(text);
    text->outline = 4.0f;
    text->outlineColor = {0.0f, 0.0f, 0.0f, 0.35f};
    return root;
}

engine::GameObject* BuildOverlayUI(engine::Transform* parent) {
    engine::GameObject* root = nullptr;
    OverlayRoot<OverlayUI>(parent, "OverlayUI", OVERLAY_UI_ORDER, &root);
    return root;
}

}  // namespace

std::shared_ptr<DialogContainer> MakeResidentDialogContainer() {
    static std::shared_ptr<DialogContainer> container = [] {
        auto c = std::make_shared<DialogContainer>();
        c->ContainerName = "ResidentDialog";
        c->Templates = {
            ClassTemplate::Of<GeneralDialog>([](engine::Transform* p) {
                return BuildDialog<GeneralDialog>(p, "GeneralDialog");
            }),
            ClassTemplate::Of<template_::CustomDialog>([](engine::Transform* p) {
                return BuildDialog<template_::CustomDialog>(p, "CustomDialog");
            }),
        };
        return c;
    }();
    return container;
}

std::shared_ptr<OverlayContainer> MakeResidentOverlayContainer() {
    static std::shared_ptr<OverlayContainer> container = [] {
        auto c = std::make_shared<OverlayContainer>();
        c->ContainerName = "ResidentOverlay";
        c->Templates = {
            ClassTemplate::Of<Fade>(BuildFade),
            ClassTemplate::Of<TouchScreen>(BuildTouchScreen),
            ClassTemplate::Of<DeInputUI>(BuildDeInputUI),
            ClassTemplate::Of<template_::LoadingScreen>(BuildLoadingScreen),
            ClassTemplate::Of<OverlayUI>(BuildOverlayUI),
        };
        return c;
    }();
    return container;
}

void BuildScreenServices(engine::Transform* root) {
    const int uiLayer = engine::LayerMask::NameToLayer("UI");

    engine::GameObject* dialogs = engine::CreateGameObject("DialogManager", root);
    auto* dialogManager = dialogs->AddComponent<DialogManager>();
    engine::GameObject* dialogCanvas =
        Canvas("DialogCanvas", DIALOG_CANVAS_SORT_ORDER, &dialogs->transform);
    dialogCanvas->SetLayer(uiLayer);
    dialogCanvas->AddComponent<engine::CanvasGroup>();
    dialogManager->dialogCanvas = dialogCanvas->GetComponent<engine::Canvas>();
    // Dialog buttons click like every other button of the game.
    dialogManager->SetDefaultOnPlaySoundListener([](const std::string& name) {
        if (SoundManager* sound = SoundManager::Instance())
            sound->Play<template_::SEContainer>(name);
    });

    engine::GameObject* overlays = engine::CreateGameObject("OverlayGroup", root);
    auto* overlayGroup = overlays->AddComponent<OverlayGroup>();
    engine::GameObject* overlayCanvas =
        Canvas("OverlayCanvas", OVERLAY_CANVAS_SORT_ORDER, &overlays->transform);
    overlayCanvas->SetLayer(uiLayer);
    overlayGroup->overlayCanvas = overlayCanvas->GetComponent<engine::Canvas>();
}
