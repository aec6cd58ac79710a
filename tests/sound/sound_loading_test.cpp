// When the game's sounds are read and decoded: never at set-up, once on first
// play, and not again in the next scene.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/base/game_setting.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_clip_cache.h"
#include "engine/core/world.h"
#include "sound/resident_sound_containers.h"
#include "sound/sound_manager.h"
#include "support/game_fixture.h"

namespace {

using engine::AudioClip;
using engine::AudioDecodeCounts;
using template_::BGMContainer;
using template_::SEContainer;

const engine::AudioClip* ClipOf(const GameSetting& setting, const std::string& name) {
    for (const auto& container : setting.ResidentialSoundAssetList)
        for (const auto& r : container->Resources)
            if (r.Name == name) return r.Clip.get();
    return nullptr;
}

// The sound service with freshly made resident containers over the built
// assets, and an empty clip cache: as at the start of the process.
class SoundLoadingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("WASHDAY_ASSETS")) engine::Assets::SetRoot(WASHDAY_TEST_ASSET_DIR);
        engine::AudioClipCache::Shared().Clear();
        root = world.CreateGameObject("GameRegistry");
        world.DontDestroyOnLoad(root);
        manager = root->AddComponent<SoundManager>();
    }
    void TearDown() override { engine::AudioClipCache::Shared().Clear(); }
    // What every scene load does: the scene's settings asset hands over its containers.
    void SceneSetUp(GameSetting& setting) {
        setting.ResidentialSoundAssetList = {template_::BuildResidentBGMContainer(),
                                             template_::BuildResidentSEContainer()};
        manager->SetupGameSetting(&setting);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(1.0 / 60.0);
    }

    engine::World world;
    engine::GameObject* root = nullptr;
    SoundManager* manager = nullptr;
};

TEST_F(SoundLoadingTest, SetUpDecodesNothingAndEachSoundIsDecodedOnceOnItsFirstPlay) {
    const AudioDecodeCounts boot = AudioClip::DecodeCounts();
    GameSetting first;
    SceneSetUp(first);
    Step(1);
    EXPECT_EQ(AudioClip::DecodeCounts().filesRead, boot.filesRead);
    for (const auto& container : first.ResidentialSoundAssetList)
        for (const auto& r : container->Resources) {
            ASSERT_TRUE(r.Clip) << r.Name;
            EXPECT_FALSE(r.Clip->IsLoaded()) << r.Name;
        }

    // Headless, the music plays by game time: its file is read for its length,
    // and nothing of it is decoded.
    ASSERT_TRUE(manager->Play<BGMContainer>("BGM_001", true));
    Step(120);
    EXPECT_TRUE(ClipOf(first, "BGM_001")->IsStreamed());
    EXPECT_EQ(AudioClip::DecodeCounts().filesRead, boot.filesRead + 1);
    EXPECT_EQ(AudioClip::DecodeCounts().wholeDecodes, boot.wholeDecodes);
    EXPECT_EQ(AudioClip::DecodeCounts().decodersOpened, boot.decodersOpened);
    EXPECT_EQ(AudioClip::DecodeCounts().chunksDecoded, boot.chunksDecoded);

    ASSERT_TRUE(manager->Play<SEContainer>("01_catch"));
    EXPECT_EQ(AudioClip::DecodeCounts().wholeDecodes, boot.wholeDecodes + 1);
    EXPECT_FALSE(ClipOf(first, "04_cheer")->IsLoaded());  // only what played

    // The next scene lists its containers anew: the clips come back from the
    // cache, decoded, and playing the effect again decodes nothing.
    GameSetting second;
    SceneSetUp(second);
    EXPECT_EQ(ClipOf(second, "01_catch"), ClipOf(first, "01_catch"));
    ASSERT_TRUE(manager->Play<SEContainer>("01_catch"));
    ASSERT_TRUE(manager->Play<BGMContainer>("BGM_001", true));
    EXPECT_EQ(AudioClip::DecodeCounts().filesRead, boot.filesRead + 2);
    EXPECT_EQ(AudioClip::DecodeCounts().wholeDecodes, boot.wholeDecodes + 1);
}

class HeadlessSoundTest : public GameFixture {};

TEST_F(HeadlessSoundTest, TheTitleMusicPlaysWithoutAnySampleDecoded) {
    const AudioDecodeCounts before = AudioClip::DecodeCounts();
    Boot();
    Step(120);
    SoundManager* sound = SoundManager::Instance();
    ASSERT_TRUE(sound->IsPlaying<BGMContainer>("BGM_001"));
    EXPECT_EQ(AudioClip::DecodeCounts().wholeDecodes, before.wholeDecodes);
    EXPECT_EQ(AudioClip::DecodeCounts().decodersOpened, before.decodersOpened);
    EXPECT_EQ(AudioClip::DecodeCounts().chunksDecoded, before.chunksDecoded);
}

}  // namespace
