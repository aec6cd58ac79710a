// washday: the game's single executable.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "autoplay/auto_player.h"
#include "core/auto_play_registry.h"
#include "core/base/game_registry.h"
#include "core/command_line.h"
#include "core/main_scene.h"
#include "core/scene_registry.h"
#include "debug/debug_tools.h"
#include "engine/assets/assets.h"
#include "engine/assets/language.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/browser_page.h"
#include "engine/platform/frame_times.h"
#include "engine/platform/memory_report.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl_platform.h"
#include "engine/random/random.h"
#include "engine/store/save_store.h"

// Development builds carry the developer's tools (CMake option WASHDAY_DEV_TOOLS).
#ifndef WASHDAY_DEV_TOOLS
#define WASHDAY_DEV_TOOLS 0
#endif

namespace {
// The page's first frames build and show the title; the sound opens after them.
constexpr int AUDIO_OPENS_AFTER_FRAMES_IN_PAGE = 10;

engine::LogType LevelFromName(const std::string& name) {
    if (name == "info") return engine::LogType::Info;
    if (name == "error") return engine::LogType::Error;
    return engine::LogType::Warning;
}

// What a run of the game owns. The main loop holds it until after the last
// frame (in the browser, long after main has returned to the page).
struct Game {
    engine::World world;
    std::unique_ptr<engine::Platform> platform;
    engine::FrameTimes frameTimes;
};
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLineResult parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "washday: %s\n", parsed.error.c_str());
        return 2;
    }
    const CommandLine& options = parsed.options;
    if (options.help) {
        std::fputs(CommandLineUsage(), stdout);
        return 0;
    }
    if (CommandLineProblem problem = CheckCommandLine(options); !problem.error.empty()) {
        std::fprintf(stderr, "washday: %s\n", problem.error.c_str());
        return problem.exitCode;
    }

    if (!options.logLevel.empty()) engine::Log::LockFilter(LevelFromName(options.logLevel));
    if (options.seed)
        engine::Random::Seed(*options.seed);
    else
        engine::Random::SeedFromEntropy();
    if (!options.assetsDir.empty()) engine::Assets::SetRoot(options.assetsDir);
    // Before the first scene is built: every text a builder puts up is in it.
    const bool chosen = !options.language.empty();
    engine::Language::SetCurrent(
        chosen ? options.language : engine::Language::Pick(engine::Language::SystemPreferences()));
    // Said only when asked for (before the first scene the log shows everything).
    if (options.logLevel == "info")
        engine::Log::Info("language " + engine::Language::Current() +
                          (chosen ? " (--lang)" : " (the system's)"));
    if (!options.dataDir.empty()) engine::SaveStore::SetDataDir(options.dataDir);

    auto game = std::make_shared<Game>();
    engine::World& world = game->world;
    RegisterGameScenes(world);
#if WASHDAY_DEV_TOOLS
    RegisterDebugTools(world);
#endif
    if (!options.scene.empty()) {
        // In a browser the options come from the page's address.
        StartSceneChoice start =
            ChooseStartScene(world, options.scene, DebugSceneNames(), engine::InBrowser());
        if (!start.problem.error.empty()) {
            std::fprintf(stderr, "washday: %s\n", start.problem.error.c_str());
            return start.problem.exitCode;
        }
        if (!start.warning.empty()) engine::Log::Warning(start.warning);
        if (!start.scene.empty()) MainScene::nextSceneName = start.scene;
    }
    // Standard output carries only these lines (and those of the built-in player).
    world.AddSceneLoadedListener(
        [](const std::string& name) { std::cout << "scene " << name << std::endl; });
    if (engine::MemoryLogWanted())
        world.AddSceneLoadedListener([](const std::string& name) {
            std::fprintf(stderr, "%s\n", engine::MemoryLine(name, engine::MeasureMemory()).c_str());
        });

    std::unique_ptr<engine::Platform>& platform = game->platform;
    const bool sized = options.windowWidth > 0;
    engine::SdlPlatform* windowed = nullptr;
    if (options.headless) {
        platform = std::make_unique<engine::HeadlessPlatform>();
    } else {
        engine::SdlPlatformOptions window;
        if (sized) {
            window.width = options.windowWidth;
            window.height = options.windowHeight;
        }
        // The built-in player in a page takes the headless build's fixed
        // steps, so `?autoplay=N&seed=S` plays what `--headless` plays.
        if (options.autoplay > 0 && engine::InBrowser()) window.fixedStep = 1.0 / 60.0;
        platform = std::make_unique<engine::SdlPlatform>(window);
        windowed = static_cast<engine::SdlPlatform*>(platform.get());
    }
    if (options.headless && sized) {
        world.screen.width = options.windowWidth;
        world.screen.height = options.windowHeight;
    }
    if (!platform->Init(world)) {
        if (windowed && !windowed->SizeProblem().empty()) {
            std::fprintf(stderr, "washday: --window-size %dx%d %s\n", options.windowWidth,
                         options.windowHeight, windowed->SizeProblem().c_str());
            return 2;
        }
        if (!options.headless)
            std::fprintf(stderr,
                         "washday: no window could be opened; run under a display, xvfb-run, or "
                         "with --headless\n");
        return 1;
    }
    // Headless runs never open a sound device: sources still advance by game time.
    // A page opens it once the title shows (its sound waits for a tap anyway).
    if (!options.headless)
        world.GetSystem<engine::AudioSystem>().OpenDeviceAfter(
            engine::InBrowser() ? AUDIO_OPENS_AFTER_FRAMES_IN_PAGE : 0);

    world.LoadSceneNow("Main");
    if (options.autoplay > 0) {
        // The built-in player lives on the resident root object, across scenes.
        RegisterAutoPlayStrategies();
        GameRegistry* root = GameRegistry::Instance();
        if (!root) return 1;
        root->gameObject().AddComponent<AutoPlayer>()->visitCount = options.autoplay;
    }
    auto finish = [game, options]() -> int {
        if (options.frameStats) std::fprintf(stderr, "%s\n", game->frameTimes.Summary().c_str());
        if (!options.screenshot.empty() &&
            !game->platform->SaveScreenshot(game->world, options.screenshot)) {
            engine::Log::Error("The screenshot " + options.screenshot + " could not be written");
            return 1;
        }
        return game->world.ExitCode();
    };
    return engine::RunMainLoop(world, *platform, options.frames,
                               options.frameStats ? &game->frameTimes : nullptr, std::move(finish));
}
