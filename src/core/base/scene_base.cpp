#include "core/base/scene_base.h"

#include "core/base/game_registry.h"
#include "core/base/game_setting.h"

SceneBase* SceneBase::Instance() {
    if (!instance) {
        engine::World* world = engine::World::TryCurrent();
        if (world) instance = world->FindFirst<SceneBase>();
    }
    return instance.Get();
}

void SceneBase::Awake() {
    if (Instance() != this) engine::Destroy(this);
    StartSequence(SetupSequence());
}

void SceneBase::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

engine::Sequence SceneBase::SetupSequence() {
    // The root object may not exist yet (a scene started on its own): wait for it.
    for (;;) {
        if (GameRegistry* registry = GameRegistry::Instance()) {
            registry->SetupGameSetting(gameSetting.get());
            co_return;
        }
        co_await engine::NextFrame();
    }
}
