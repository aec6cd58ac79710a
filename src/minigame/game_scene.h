#pragma once
// The frame of a scene without a mini-game: start view, a game view with a
// clear button, and the result view that leads back to "Game".
#include "core/base/scene_base.h"
#include "core/records/option_data.h"

class StartViewBase;
class GameViewBase;
class ResultViewBase;

class GameScene : public SceneBase {
  public:
    StartViewBase* startView = nullptr;
    GameViewBase* gameView = nullptr;
    ResultViewBase* resultView = nullptr;

    void Start() override;
    void OnClickStartScreen();
    void OnClickClearButton();
    void OnClickResultScreen();

  private:
    void LoadOptions();
    template_::OptionData optionData;
};
