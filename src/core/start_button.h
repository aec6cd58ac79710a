#pragma once
// Button handlers that route between scenes.
#include "engine/core/world.h"

class StartButton : public engine::Component {
  public:
    void OnStartButtonClicked();
};

class GameButton : public engine::Component {
  public:
    void OnClearButtonClicked();
};

class ReturnSelectGameButton : public engine::Component {
  public:
    void OnClickButton();
};
