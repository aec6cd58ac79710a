#pragma once
// The resident root object's component. It survives every scene load and
// fans each scene's settings asset out to the services below it.
#include <string>

#include "app_system/component_singleton.h"

struct GameSetting;

class GameRegistry : public app_system::ComponentSingleton<GameRegistry> {
  public:
    int originalScreenWidth = 0;
    int originalScreenHeight = 0;
    int startGcCount = 0;
    static inline std::string selfLaunchedSceneName;

    void Awake() override;

    void SetupGameSetting(GameSetting* gameSetting);
    void Shutdown();

    // There is no collector here: the engine frees assets as their owners go.
    static void MemoryClean(bool isGC);
    static void SetFrameRate(int frameRate);
    static void SetResolution(int width);
    static int OriginalScreenWidth();
    static int OriginalScreenHeight();
    static int GCCount();
    static bool IsSelfLaunched();
    static void SetIsSelfLaunched(bool value);
    static const std::string& SelfLaunchedSceneName() { return selfLaunchedSceneName; }
};
