// washday: the game's single executable.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/command_line.h"
#include "core/main_scene.h"
#include "core/scene_registry.h"
#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/random/random.h"

namespace {
engine::LogType LevelFromName(const std::string& name) {
    if (name == "info") return engine::LogType::Info;
    if (name == "error") return engine::LogType::Error;
    return engine::LogType::Warning;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLineResult parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "washday: %s\n", parsed.error.c_str());
        return 2;
    }
    const CommandLine& options = parsed.options;

    if (!options.logLevel.empty()) engine::Log::LockFilter(LevelFromName(options.logLevel));
    if (options.seed)
        engine::Random::Seed(*options.seed);
    else
        engine::Random::SeedFromEntropy();
    if (!options.assetsDir.empty()) engine::Assets::SetRoot(options.assetsDir);

    engine::World world;
    RegisterGameScenes(world);
    if (!options.scene.empty()) {
        if (!world.HasScene(options.scene)) {
            std::fprintf(stderr, "washday: unknown scene: %s\n", options.scene.c_str());
            return 2;
        }
        MainScene::nextSceneName = options.scene;
    }
    // Standard output carries only these lines (and those of the built-in player).
    world.AddSceneLoadedListener(
        [](const std::string& name) { std::cout << "scene " << name << std::endl; });

    std::unique_ptr<engine::Platform> platform = std::make_unique<engine::HeadlessPlatform>();
    if (!platform->Init(world)) return 1;

    world.LoadSceneNow("Main");
    engine::RunLoop(world, *platform, options.frames);
    if (!options.screenshot.empty() && !platform->SaveScreenshot(world, options.screenshot)) {
        engine::Log::Error("No frame to write to " + options.screenshot);
    }
    return world.ExitCode();
}
