#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

std::shared_ptr<const AudioClip> Clip(double seconds) {
    return std::make_shared<AudioClip>("clip", 48000, 1,
                                       std::vector<float>(size_t(seconds * 48000), 0.1f));
}

// Headless: no device, sources advance by game time.
class AudioSourceTest : public ::testing::Test {
  protected:
    AudioSource* MakeSource(std::shared_ptr<const AudioClip> clip, bool loop = false) {
        auto* s = world.CreateGameObject("speaker")->AddComponent<AudioSource>();
        s->SetClip(std::move(clip));
        s->loop = loop;
        return s;
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    AudioSystem& System() { return world.GetSystem<AudioSystem>(); }
    World world;
};

TEST_F(AudioSourceTest, OneShotFreesItsSourceOnTheFrameItsClipEnds) {
    AudioSource* s = MakeSource(Clip(0.5));
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(System().PlayingCount(), 1u);
    Step(29);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 29.0 / 60.0, 1e-4);
    Step(1);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0.0);
    EXPECT_EQ(System().PlayingCount(), 0u);
    EXPECT_TRUE(s->Clip());  // idle, but the clip stays
}

TEST_F(AudioSourceTest, LoopPlaysUntilStoppedAndWrapsItsTime) {
    AudioSource* s = MakeSource(Clip(0.5), true);
    s->Play();
    Step(40);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 40.0 / 60.0 - 0.5, 1e-4);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0.0);
    EXPECT_EQ(System().PlayingCount(), 0u);
}

TEST_F(AudioSourceTest, PlayStartsAtThePlayPositionSet) {
    AudioSource* s = MakeSource(Clip(0.5));
    s->SetTime(0.25);
    s->Play();
    EXPECT_NEAR(s->Time(), 0.25, 1e-9);
    Step(14);
    EXPECT_TRUE(s->IsPlaying());
    Step(1);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, SettingAClipStopsAndRewinds) {
    AudioSource* s = MakeSource(Clip(1.0));
    s->Play();
    Step(10);
    s->SetClip(Clip(1.0));
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0.0);
    s->SetClip(nullptr);
    s->Play();  // nothing to play
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, DisabledSourcesDoNotPlayAndStopWhenDisabled) {
    AudioSource* s = MakeSource(Clip(1.0), true);
    s->Play();
    s->SetEnabled(false);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(System().PlayingCount(), 0u);
    LogCapture log;
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(log.Contains(LogType::Warning, "disabled audio source"));

    s->SetEnabled(true);
    s->Play();
    s->gameObject().SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, DestroyedSourceLeavesTheSystem) {
    AudioSource* s = MakeSource(Clip(1.0), true);
    s->Play();
    world.Destroy(&s->gameObject());
    Step(2);
    EXPECT_EQ(System().PlayingCount(), 0u);
}

TEST_F(AudioSourceTest, PausedSystemHoldsEverySource) {
    AudioSource* s = MakeSource(Clip(0.5));
    s->Play();
    Step(10);
    System().SetPaused(true);
    Step(100);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 10.0 / 60.0, 1e-4);
    System().SetPaused(false);
    Step(20);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, MuteAndVolumeDoNotChangeTiming) {
    AudioSource* s = MakeSource(Clip(0.5));
    s->mute = true;
    s->SetVolume(3.0f);
    EXPECT_EQ(s->Volume(), 1.0f);
    s->SetVolume(-1.0f);
    EXPECT_EQ(s->Volume(), 0.0f);
    s->Play();
    Step(30);
    EXPECT_FALSE(s->IsPlaying());
}

}  // namespace
}  // namespace engine
