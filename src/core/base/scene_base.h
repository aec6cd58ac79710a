#pragma once
// Base of every scene controller: one per scene. At creation it waits, frame
// by frame, for the resident root object and hands it the scene's settings.
#include <memory>

#include "engine/core/world.h"

struct GameSetting;

class SceneBase : public engine::Component {
  public:
    std::shared_ptr<GameSetting> gameSetting;

    static SceneBase* Instance();

    void Awake() override;
    void OnDestroy() override;

  protected:
    engine::Sequence SetupSequence();

  private:
    static inline engine::Ref<SceneBase> instance;
};
