#pragma once
// The three views every mini-game scene has: the instruction screen (start),
// the heads-up display (game) and the result screen. Each is visible exactly
// when its root object is active.
#include <functional>

#include "engine/core/world.h"

namespace engine {
class Label;
}
class PelmarOptionView;

class StartViewBase : public engine::Component {
  public:
    engine::GameObject* root = nullptr;
    std::function<void()> callbackClickScreen;

    virtual void Init(std::function<void()> callback);
    virtual void Show();
    virtual void Hide();
    virtual void OnClickScreen();
};

class GameViewBase : public engine::Component {
  public:
    engine::GameObject* root = nullptr;
    engine::Label* levelText = nullptr;

    virtual void Init();
    virtual void Show();
    virtual void Hide();
    void SetLevel(int level);
};

class ResultViewBase : public engine::Component {
  public:
    engine::GameObject* root = nullptr;
    PelmarOptionView* optionView = nullptr;
    std::function<void()> callbackClickScreen;

    virtual void Init(std::function<void()> callback);
    virtual void Show();
    virtual void Hide();
    virtual void OnClickScreen();
    virtual void OnClickOptionButton();
};
