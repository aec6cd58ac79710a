#pragma once
// Controllers of "Title", which restarts the title music, and of the routing
// scene "Game".
#include "core/base/scene_base.h"

class TitleScene : public SceneBase {
  public:
    void Start() override;
};

class StartScene : public SceneBase {
  public:
    void Start() override;

  private:
    engine::Sequence GoToTheGameNextFrame();
};

// Restarts "BGM_001" from its beginning.
void RestartTitleMusic();
