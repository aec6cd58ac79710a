/*
 * Keeps one resident object and passes each scene's settings to the services on it and its
 * children. SceneBase calls SetupGameSetting once per scene, after Awake has claimed the instance
 * and recorded the starting screen size. The static screen helpers read that size through the
 * instance.
 */
#include "core/base/game_registry.h"

#include "app_system/thread_manager.h"
#include "core/base/game_setting.h"
#include "core/base/i_game_registry.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"

void GameRegistry::Awake() {
    // A component that fails to claim the instance stops here, so it is not made resident and
    // changes no global state.
    if (!ClaimInstance()) return;
    transform().SetParent(nullptr);
    engine::DontDestroyOnLoad(&gameObject());
    originalScreenWidth = engine::Screen::Width();
    originalScreenHeight = engine::Screen::Height();
    engine::Log::SetFilter(engine::LogType::Warning);
    startGcCount = 0;
}

namespace {
// Services are found by interface among the components, so one needs no registration. The list is
// gathered anew on each call, and its pointers own nothing.
std::vector<IGameRegistry*> CollectServices(engine::GameObject& root) {
    std::vector<IGameRegistry*> services;
    for (engine::Component* c : root.GetComponentsInChildren<engine::Component>(false))
        if (auto* s = dynamic_cast<IGameRegistry*>(c)) services.push_back(s);
    return services;
}
}  // namespace

void GameRegistry::SetupGameSetting(GameSetting* gameSetting) {
    // Without settings nothing is touched: the frame rate and the services stay as the previous
    // scene left them.
    if (!gameSetting) {
        engine::Log::Error("No GameSetting!");
        return;
    }
    SetFrameRate(gameSetting->FrameRate);
    for (IGameRegistry* service : CollectServices(gameObject()))
        service->SetupGameSetting(gameSetting);
    if (auto* threads = app_system::ThreadManager::Instance())
        threads->SetMaxThreadCount(gameSetting->MaxThreadCount);
    engine::Tween::Init();
}

void GameRegistry::Shutdown() {
    for (IGameRegistry* service : CollectServices(gameObject())) service->Shutdown();
    MemoryClean(true);
}

void GameRegistry::MemoryClean(bool isGC) {
    (void)isGC;
}

void GameRegistry::SetFrameRate(int frameRate) {
    // VSync is switched off so that the target rate below sets the pace.
    engine::Time::SetVSyncCount(0);
    engine::Time::SetTargetFrameRate(frameRate);
}

void GameRegistry::SetResolution(int width) {
    GameRegistry* self = Instance();
    // A recorded width of zero would make the division below meaningless.
    if (!self || self->originalScreenWidth == 0) return;
    float ratio = static_cast<float>(self->originalScreenHeight) /
                  static_cast<float>(self->originalScreenWidth);
    // Height follows the starting aspect ratio, not the current one, so repeated calls do not
    // drift. From 1920x1080, a width of 1280 gives 0.5625 * 1280 = 720; a fraction is cut off.
    int height = static_cast<int>(ratio * static_cast<float>(width));
    engine::Screen::SetResolution(width, height, engine::Screen::FullScreen(),
                                  engine::Time::TargetFrameRate());
}

int GameRegistry::OriginalScreenWidth() {
    GameRegistry* self = Instance();
    return self ? self->originalScreenWidth : 0;
}

int GameRegistry::OriginalScreenHeight() {
    GameRegistry* self = Instance();
    return self ? self->originalScreenHeight : 0;
}

int GameRegistry::GCCount() {
    GameRegistry* self = Instance();
    return self ? 0 - self->startGcCount : 0;
}

bool GameRegistry::IsSelfLaunched() {
    // The stored scene name doubles as the flag, so clearing it is what switches the flag off.
    return !selfLaunchedSceneName.empty();
}

void GameRegistry::SetIsSelfLaunched(bool value) {
    if (value) {
        engine::Scene* scene = engine::World::Current().GetActiveScene();
        selfLaunchedSceneName = scene ? scene->GetName() : "";
    } else {
        selfLaunchedSceneName.clear();
    }
}
