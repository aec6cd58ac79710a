#pragma once
// The developer's test menu (scene "TestMenu") and the game picker (scene
// "SelectGame"): a scrolling list of buttons, one per entry. An entry opens
// the scene it names, or runs one of two commands: "Reset SaveData" (back to
// a new player's progress) and "StageColor{n}" (scenes loaded afterwards use
// stage colour set n). An entry naming a scene this build does not have shows
// as unavailable and does nothing, so a menu lights up by itself when the
// scene lands. Every other debug scene carries a button back to the menu.
#include <functional>
#include <string>
#include <vector>

#include "core/base/scene_base.h"
#include "engine/core/world.h"

namespace engine {
class Button;
class Label;
class RectTransform;
class ScrollRect;
}  // namespace engine

struct TestMenuData {
    std::string Label;
    std::string SceneName;  // a scene, "Reset SaveData" or "StageColor{n}"
};

class TestMenuButton : public engine::Component {
  public:
    engine::Label* buttonLabel = nullptr;
    engine::Button* button = nullptr;
    int menuIndex = 0;
    std::function<void(int)> callbackClickButton;

    void Init(int index, const std::string& label, std::function<void(int)> callback);
    // Greys the entry out and makes it ignore taps.
    void SetAvailable(bool available);
    // Bound to the button.
    void OnClickButton();
};

class TestMenuView : public engine::Component {
  public:
    // Makes one entry's button (a TestMenuButton on it) under the given parent.
    engine::Prefab baseButton;
    engine::RectTransform* scrollItemRoot = nullptr;
    engine::ScrollRect* scrollView = nullptr;
    float itemHeight = 130.0f;
    float spacing = 24.0f;

    // One button per entry, in order, stacked from the top of the list.
    void Init(const std::vector<TestMenuData>* menuList, std::function<void(int)> callback);
    const std::vector<TestMenuButton*>& Buttons() const { return buttons; }

  private:
    std::vector<TestMenuButton*> buttons;
};

class TestMenuScene : public SceneBase {
  public:
    static constexpr const char* RESET_SAVE_DATA = "Reset SaveData";
    static constexpr const char* STAGE_COLOR = "StageColor";

    std::vector<TestMenuData> testMenuList;
    TestMenuView* testMenuView = nullptr;
    engine::Label* statusText = nullptr;  // what the last command did

    void Start() override;
    void OnClickMenuButton(int index);

    // A command, or a scene this build has.
    static bool IsAvailable(const TestMenuData& entry);

  private:
    void ResetSaveData();
    void ApplyStageColor(const std::string& name);
    void SetStatus(const std::string& text);
};

// Opens a scene from a debug menu. A mini-game is recorded as the visit being
// played (like --scene does). False, quietly, when the build lacks the scene.
bool OpenDebugScene(const std::string& sceneName);

// Buttons placed in other debug scenes: back to "TestMenu".
class TestMenu : public engine::Component {
  public:
    void OnClickMenuButton();
};

class ReturnTestMenuButton : public engine::Component {
  public:
    void OnClickButton();
};
