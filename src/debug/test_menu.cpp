#include "debug/test_menu.h"

#include <charconv>

#include "core/records/save_data.h"
#include "core/routing/app_manager.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "minigame/stage_colors.h"

namespace {
const engine::Color UNAVAILABLE_TINT{0.55f, 0.55f, 0.6f, 0.6f};
}

void TestMenuButton::Init(int index, const std::string& label, std::function<void(int)> callback) {
    menuIndex = index;
    callbackClickButton = std::move(callback);
    if (buttonLabel) buttonLabel->text = label;
    transform().localScale = {1.0f, 1.0f, 1.0f};
}

void TestMenuButton::SetAvailable(bool available) {
    if (button) button->SetInteractable(available);
    if (!available && buttonLabel) {
        buttonLabel->text += "  (not built)";
        buttonLabel->color = buttonLabel->color * UNAVAILABLE_TINT;
    }
}

void TestMenuButton::OnClickButton() {
    if (callbackClickButton) callbackClickButton(menuIndex);
}

void TestMenuView::Init(const std::vector<TestMenuData>* menuList,
                        std::function<void(int)> callback) {
    if (!menuList || !baseButton || !scrollItemRoot) return;
    const float step = itemHeight + spacing;
    for (size_t i = 0; i < menuList->size(); ++i) {
        engine::GameObject* copy = engine::Instantiate(baseButton, &scrollItemRoot->transform());
        auto* item = copy->GetComponent<TestMenuButton>();
        if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
            rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 1.0f};
            rect->anchoredPosition = {0.0f, -spacing - step * static_cast<float>(i)};
        }
        if (item) {
            item->Init(static_cast<int>(i), (*menuList)[i].Label, callback);
            buttons.push_back(item);
        }
        copy->SetActive(true);
    }
    scrollItemRoot->sizeDelta.y = spacing + step * static_cast<float>(menuList->size());
}

bool OpenDebugScene(const std::string& sceneName) {
    engine::World& world = engine::World::Current();
    if (!world.HasScene(sceneName)) return false;
    if (int gameType = AppManager::GameTypeOfScene(sceneName))
        if (AppManager* app = AppManager::Instance()) app->RecordDirectVisit(gameType);
    world.LoadScene(sceneName);
    return true;
}

bool TestMenuScene::IsAvailable(const TestMenuData& entry) {
    if (entry.SceneName == RESET_SAVE_DATA || entry.SceneName.starts_with(STAGE_COLOR)) return true;
    return engine::World::Current().HasScene(entry.SceneName);
}

void TestMenuScene::Start() {
    if (!testMenuView) return;
    testMenuView->Init(&testMenuList, [this](int index) { OnClickMenuButton(index); });
    for (TestMenuButton* b : testMenuView->Buttons())
        b->SetAvailable(IsAvailable(testMenuList[static_cast<size_t>(b->menuIndex)]));
    SetStatus("Stage colours: set " + std::to_string(StageColors::StageColorType));
}

void TestMenuScene::OnClickMenuButton(int index) {
    if (index < 0 || index >= static_cast<int>(testMenuList.size())) return;
    const std::string& name = testMenuList[static_cast<size_t>(index)].SceneName;
    if (name == RESET_SAVE_DATA)
        ResetSaveData();
    else if (name.starts_with(STAGE_COLOR))
        ApplyStageColor(name);
    else
        OpenDebugScene(name);
}

void TestMenuScene::ResetSaveData() {
    engine::Log::Info(RESET_SAVE_DATA);
    template_::SaveData fresh;
    fresh.Init();
    fresh.Save();
    SetStatus("Progress reset: level 1, no game chosen");
}

void TestMenuScene::ApplyStageColor(const std::string& name) {
    engine::Log::Info(name);
    const std::string_view rest =
        std::string_view(name).substr(std::string_view(STAGE_COLOR).size());
    int set = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), set);
    if (rest.empty() || error != std::errc() || end != rest.data() + rest.size()) {
        engine::Log::Error("Stage colour entry \"" + name + "\" does not end in a set number");
        return;
    }
    StageColors::StageColorType = set;
    SetStatus("Stage colours: set " + std::to_string(set) + " from the next scene on");
}

void TestMenuScene::SetStatus(const std::string& text) {
    if (statusText) statusText->text = text;
}

void TestMenu::OnClickMenuButton() {
    engine::LoadScene("TestMenu");
}

void ReturnTestMenuButton::OnClickButton() {
    engine::LoadScene("TestMenu");
}
