// Scene "Title": the logo over a sunny sky, one big START button and the
// title tune.
#include "core/routing/game_setting_asset.h"
#include "core/start_button.h"
#include "core/title_scene.h"
#include "engine/assets/string_table.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "ui/ui_factory.h"

void BuildTitleScene(engine::Scene&) {
    using namespace ui_factory;
    engine::GameObject* cameraObject = engine::CreateGameObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<engine::Camera>()->backgroundColor = palette::Sky;

    engine::GameObject* controller = engine::CreateGameObject("TitleScene");
    controller->AddComponent<TitleScene>()->gameSetting = DefaultGameSettingAsset();
    StartButton* startHandler = controller->AddComponent<StartButton>();

    engine::GameObject* canvas = Canvas("Canvas", 0);
    engine::UIImage* sky = Stretch(canvas, "Sky")->gameObject().AddComponent<engine::UIImage>();
    sky->SetTexture("Textures/Environment/sky");
    sky->raycastTarget = false;

    Image(canvas, "Logo", "Textures/UI/logo", {0.5f, 0.69f}, {0, 0}, {960, 600});
    Image(canvas, "Shirt", "Textures/Garments/shirt", {0.2f, 0.43f}, {0, 0}, {280, 280});
    Image(canvas, "Towel", "Textures/Garments/towel", {0.8f, 0.44f}, {0, 0}, {260, 260});
    // The start button sits on the lower third, where a thumb rests.
    Button(
        canvas, "StartButton", "Textures/UI/button_pill_orange", {0.5f, 0.28f}, {0, 0}, {640, 240},
        [startHandler] { startHandler->OnStartButtonClicked(); }, engine::Tr("title.start_button"),
        110.0f);
    engine::Label* hint = Text(canvas, "Hint", engine::Tr("title.tap_to_play"), 52.0f, palette::Ink,
                               {0.5f, 0.18f}, {0, 0}, {900, 90});
    hint->wordWrap = false;
    ShrinkToFit(hint);
}
