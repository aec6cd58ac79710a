// The sound service's share of boot: set-up with the resident containers
// (clips are lazy: nothing is read) and the title music's start headless (its
// Ogg file is read for its length, nothing is decoded). For comparison, what
// boot cost when the music was decoded whole to memory.
// Target: set-up and music start together well under 1 ms.
#include <benchmark/benchmark.h>

#include "core/base/game_setting.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_clip_cache.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "sound/resident_sound_containers.h"
#include "sound/sound_manager.h"

namespace {

// One process start's worth: an empty clip cache, fresh containers, a fresh service.
void SetUpSoundService(bool startMusic) {
    engine::AudioClipCache::Shared().Clear();
    engine::World world;
    auto* root = world.CreateGameObject("GameRegistry");
    world.DontDestroyOnLoad(root);
    auto* manager = root->AddComponent<SoundManager>();
    GameSetting setting;
    setting.ResidentialSoundAssetList = {template_::BuildResidentBGMContainer(),
                                         template_::BuildResidentSEContainer()};
    manager->SetupGameSetting(&setting);
    if (startMusic)
        benchmark::DoNotOptimize(manager->Play<template_::BGMContainer>("BGM_001", true));
    world.Step(1.0 / 60.0);
}

void BM_SoundServiceSetUp(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Assets::SetRoot(WASHDAY_BENCH_ASSET_DIR);
    for (auto _ : state) SetUpSoundService(false);
}
BENCHMARK(BM_SoundServiceSetUp)->Unit(benchmark::kMicrosecond);

void BM_SoundServiceSetUpAndTitleMusicStart(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Assets::SetRoot(WASHDAY_BENCH_ASSET_DIR);
    for (auto _ : state) SetUpSoundService(true);
}
BENCHMARK(BM_SoundServiceSetUpAndTitleMusicStart)->Unit(benchmark::kMicrosecond);

// The old boot path: the whole title music decoded (now 16-bit) at start-up.
void BM_TitleMusicDecodedWhole(benchmark::State& state) {
    engine::Assets::SetRoot(WASHDAY_BENCH_ASSET_DIR);
    auto bytes = engine::Assets::LoadBytes("Sound/BGM_001");
    if (!bytes) {
        state.SkipWithError("no Sound/BGM_001 in the built assets");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(engine::AudioClip::Decode("BGM_001", *bytes));
}
BENCHMARK(BM_TitleMusicDecodedWhole)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
