#pragma once
// The views of the mix mini-game: the instruction screen, the in-game view
// (detergent buttons, wash button, mix bar) and the result screen.
#include <functional>
#include <memory>
#include <vector>

#include "minigame/evaluation_type.h"
#include "minigame/graded_result_view.h"
#include "minigame/view_base.h"

namespace engine {
class Button;
class Label;
class Texture2D;
class UIImage;
}  // namespace engine
class DetergentMixBar;

class Game2StartView : public StartViewBase {};

class Game2GameView : public GameViewBase {
  public:
    DetergentMixBar* progressBar = nullptr;
    std::vector<engine::Button*> detergentButtonList;           // slot order
    std::vector<engine::GameObject*> detergentButtonCoverList;  // over a disabled button
    engine::Button* washButton = nullptr;
    std::vector<std::shared_ptr<engine::Texture2D>> washButtonImageList;  // [0] off, [1] on
    std::function<void(int)> callbackDownDetergent;
    std::function<void(int)> callbackUpDetergent;
    std::function<void()> callbackStartWash;
    // Tells the player the tub takes little more (and then nothing more):
    // shown above the buttons from `FULL_WARNING_SHARE` of the drop cap on.
    engine::GameObject* fullWarning = nullptr;
    engine::Label* fullWarningText = nullptr;
    static constexpr float FULL_WARNING_SHARE = 0.8f;
    static constexpr const char* ALMOST_FULL_TEXT = "game2.almost_full";  // text ids
    static constexpr const char* FULL_TEXT = "game2.full";

    // Hides the view and keeps the callbacks (in place of the base Init).
    void Init(std::function<void(int)> down, std::function<void(int)> up,
              std::function<void()> startWash);
    // Bar and buttons for the stage in Game2DataManager.
    void Setup();
    void SetRate(float detergent1, float detergent2, float detergent3);
    void SetEnableWashButton(bool enable);
    void SetEnableDetergentButtons(bool enable);
    void SetEnableDetergentButton(int index, bool enable);
    // The warning for `made` drops of a cap of `cap` (hidden well below it).
    void SetFillWarning(int made, int cap);
    // The buttons go away when the wash begins.
    void StartWash();

    // Bound to the press and release of detergent button `index` and to the wash button.
    void OnDownDetergentButton(int index);
    void OnUpDetergentButton(int index);
    void OnClickStartWashButton();
};

class Game2ResultView : public GradedResultView {};
