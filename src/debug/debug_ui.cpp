#include "debug/debug_ui.h"

#include <algorithm>
#include <cmath>

#include "core/routing/game_setting_asset.h"
#include "debug/test_menu.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_image.h"
#include "ui/ui_factory.h"

using namespace ui_factory;

namespace debug_ui {

namespace {

constexpr engine::Color BACKDROP{0.13f, 0.15f, 0.22f, 1.0f};
constexpr glm::vec2 ITEM_SIZE{900.0f, 130.0f};
constexpr float LIST_TOP = 330.0f;  // from the top of the screen, under the title

engine::Prefab MenuItem() {
    return [](engine::Transform* parent) {
        engine::Button* b =
            Button(&parent->gameObject(), "MenuButton", "Textures/UI/button_pill_blue",
                   {0.5f, 1.0f}, {0, 0}, ITEM_SIZE, nullptr, " ", 46.0f);
        engine::GameObject& o = b->gameObject();
        auto* item = o.AddComponent<TestMenuButton>();
        item->button = b;
        item->buttonLabel = o.transform.Find("Label")->gameObject().GetComponent<engine::Label>();
        b->onClick.AddPersistentListener([item] { item->OnClickButton(); });
        o.SetActive(false);  // the view activates each copy once it is set up
        return &o;
    };
}

void BackToMenuButton(engine::GameObject* canvas) {
    engine::Button* b = Button(canvas, "ReturnTestMenuButton", "Textures/UI/button_pill_grey",
                               {1.0f, 1.0f}, {-30, -35}, {260, 120}, nullptr, "Menu", 48.0f);
    auto* handler = b->gameObject().AddComponent<ReturnTestMenuButton>();
    b->onClick.AddPersistentListener([handler] { handler->OnClickButton(); });
}

}  // namespace

TestMenuScene* BuildMenuScene(const std::string& title, std::vector<TestMenuData> entries,
                              bool backToMenu) {
    engine::GameObject* cameraObject = engine::CreateGameObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<engine::Camera>()->backgroundColor = BACKDROP;

    engine::GameObject* controllerObject = engine::CreateGameObject("TestMenuScene");
    auto* controller = controllerObject->AddComponent<TestMenuScene>();
    controller->gameSetting = DefaultGameSettingAsset();
    controller->testMenuList = std::move(entries);

    engine::GameObject* canvas = Canvas("Canvas", 0);
    Text(canvas, "Title", title, 80.0f, palette::Sun, {0.5f, 1.0f}, {0, -120}, {900, 120});
    controller->statusText =
        Text(canvas, "Status", "", 40.0f, palette::Mint, {0.5f, 1.0f}, {0, -235}, {1000, 70});
    if (backToMenu) BackToMenuButton(canvas);

    // The list scrolls inside the screen below the title.
    engine::RectTransform* viewport = Stretch(canvas, "ScrollView");
    viewport->SetOffsets({0, 40}, {0, -LIST_TOP});
    auto* catcher = viewport->gameObject().AddComponent<engine::UIImage>();
    catcher->color = {1, 1, 1, 0};  // drags anywhere on the list scroll it
    viewport->gameObject().AddComponent<engine::RectMask>();
    auto* scroll = viewport->gameObject().AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    engine::RectTransform* content =
        Rect(&viewport->gameObject(), "Content", {0.5f, 1.0f}, {0, 0}, {0, 0});
    content->anchorMin = {0.0f, 1.0f};
    content->anchorMax = {1.0f, 1.0f};
    content->pivot = {0.5f, 1.0f};
    scroll->SetContent(content);

    engine::GameObject* viewObject = engine::CreateGameObject("TestMenuView", &canvas->transform);
    auto* view = viewObject->AddComponent<TestMenuView>();
    view->baseButton = MenuItem();
    view->scrollItemRoot = content;
    view->scrollView = scroll;
    view->itemHeight = ITEM_SIZE.y;
    controller->testMenuView = view;
    return controller;
}

engine::GameObject* SandboxCanvas(const std::string& title, const std::string& hint) {
    engine::GameObject* canvas = Canvas("Canvas", 10);
    engine::Label* t =
        Text(canvas, "Title", title, 60.0f, palette::White, {0.5f, 1.0f}, {0, -200}, {1000, 90});
    t->outline = 5.0f;
    t->outlineColor = palette::Ink;
    engine::Label* h =
        Text(canvas, "Hint", hint, 38.0f, palette::White, {0.5f, 1.0f}, {0, -275}, {1000, 110});
    h->outline = 4.0f;
    h->outlineColor = palette::Ink;
    BackToMenuButton(canvas);
    return canvas;
}

void SandboxButton(engine::GameObject* canvas, const std::string& caption, glm::vec2 anchor,
                   glm::vec2 position, std::function<void()> onClick) {
    Button(canvas, caption, "Textures/UI/button_pill_orange", anchor, position, {420, 130},
           std::move(onClick), caption, 46.0f);
}

engine::GameObject* SandboxCamera(glm::vec3 position, glm::vec3 euler, engine::Color background) {
    engine::GameObject* cameraObject = engine::CreateGameObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform.localPosition = position;
    cameraObject->transform.SetEulerAngles(euler);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->backgroundColor = background;
    camera->fieldOfView = 50.0f;
    engine::GameObject* sun = engine::CreateGameObject("Sun");
    sun->transform.SetEulerAngles({40.0f, -30.0f, 0.0f});
    sun->AddComponent<engine::Light>()->intensity = 1.0f;
    return cameraObject;
}

std::shared_ptr<engine::Material> PlainMaterial(engine::Color color, const std::string& texture) {
    auto m = std::make_shared<engine::Material>("Standard");
    m->SetMainColor(color);
    if (!texture.empty()) m->SetMainTexture(engine::Texture2D::Load(texture));
    m->SetFloat("_Glossiness", 0.4f);
    return m;
}

engine::Label* Readout(engine::GameObject* canvas, float y, std::function<std::string()> read) {
    engine::Label* label =
        Text(canvas, "Readout", "", 40.0f, palette::White, {0.5f, 0.0f}, {0, y}, {1060, 80});
    label->outline = 4.0f;
    label->outlineColor = palette::Ink;
    auto* readout = label->gameObject().AddComponent<SandboxReadout>();
    readout->label = label;
    readout->read = std::move(read);
    return label;
}

}  // namespace debug_ui

void SandboxReadout::LateUpdate() {
    if (label && read) label->text = read();
}

void TopDownFraming::Frame() {
    auto* camera = gameObject().GetComponent<engine::Camera>();
    const engine::World& world = gameObject().GetWorld();
    const float w = static_cast<float>(world.screen.width);
    const float h = static_cast<float>(world.screen.height);
    if (!camera || w <= 0 || h <= 0) return;
    auto* c = canvas ? canvas->GetComponent<engine::Canvas>() : nullptr;
    const float pixelsPerUnit = c ? c->ScaleFactor() : 1.0f;
    const float bandBottom = bottomUnits * pixelsPerUnit;
    const float bandHeight = h - topUnits * pixelsPerUnit - bandBottom;
    const float height = transform().GetPosition().y - groundY;
    if (bandHeight <= 0 || height <= 0) return;
    // Ground units per pixel: the area fits the band's height and the screen's width.
    const glm::vec2 size = areaMax - areaMin;
    const float bandWidth = w - 2.0f * sideUnits * pixelsPerUnit;
    if (bandWidth <= 0) return;
    const float perPixel = std::max(size.y / bandHeight, size.x / bandWidth);
    camera->fieldOfView = 2.0f * std::atan(perPixel * h * 0.5f / height) * 57.29578f;
    // The area's middle goes to the band's middle.
    glm::vec3 at = transform().GetPosition();
    const glm::vec2 middle = (areaMin + areaMax) * 0.5f;
    at.x = middle.x;
    at.z = middle.y;
    transform().SetPosition(at);
    const glm::vec3 centre = camera->ScreenToWorldPoint({w * 0.5f, h * 0.5f, height});
    const glm::vec3 above = camera->ScreenToWorldPoint({w * 0.5f, h * 0.5f + 1.0f, height});
    const float bandMiddle = bandBottom + bandHeight * 0.5f;
    transform().SetPosition(at - (above - centre) * (bandMiddle - h * 0.5f));
}
