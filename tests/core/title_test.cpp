#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "sound/sound_manager.h"
#include "support/game_fixture.h"

namespace {

class TitleTest : public GameFixture {};

TEST_F(TitleTest, StartButtonSitsWhereTheThumbIsAndLeadsIntoTheGame) {
    Boot();
    Step();
    SoundManager* sound = SoundManager::Instance();
    EXPECT_TRUE(sound->IsPlaying<template_::BGMContainer>("BGM_001"));

    engine::GameObject* button = world.GetActiveScene()->Find("Canvas/StartButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(
        button->transform.Find("Label")->gameObject().GetComponent<engine::Label>()->GetText(),
        "START");
    auto* rect = button->GetComponent<engine::RectTransform>();
    // 50 % across, 72 % down from the top: y from the bottom is 28 %.
    glm::vec2 point{engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.28f};
    EXPECT_TRUE(rect->ContainsScreenPoint(point));
    engine::Rect r = rect->GetScreenRect();
    EXPECT_NEAR(r.x + r.width / 2, engine::Screen::Width() / 2.0f, 1.0f) << "centred horizontally";

    Tap(point);
    EXPECT_TRUE(sound->WasPlayed<template_::SEContainer>("SE_001"));
    Step(2);
    ASSERT_GE(loadedScenes.size(), 4u);
    EXPECT_EQ(loadedScenes[2], "Game");
    EXPECT_EQ(loadedScenes[3], "Game1_CatchTheLaundry");
}

// Every source now sounding the title music, wherever it sits.
std::vector<engine::AudioSource*> TitleMusicSources(engine::World& world) {
    std::vector<engine::AudioSource*> playing;
    for (engine::AudioSource* s : world.FindAll<engine::AudioSource>())
        if (s->IsPlaying() && s->Clip() && s->Clip()->Name().ends_with("BGM_001"))
            playing.push_back(s);
    return playing;
}

TEST_F(TitleTest, EnteringTheTitleRestartsItsMusic) {
    Boot();
    Step();
    StepSeconds(3.0f);
    ASSERT_EQ(TitleMusicSources(world).size(), 1u);
    ASSERT_GT(TitleMusicSources(world).front()->Time(), 2.5);
    world.LoadScene("Title");
    Step(2);
    // One track, heard again from its start: not a second copy over the first.
    std::vector<engine::AudioSource*> playing = TitleMusicSources(world);
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_LT(playing.front()->Time(), 0.1);
}

}  // namespace
