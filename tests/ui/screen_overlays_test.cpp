#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/event_trigger.h"
#include "ui/de_input_ui.h"
#include "ui/fade.h"
#include "ui/loading_screen.h"
#include "ui/screen_fixture.h"
#include "ui/touch_screen.h"

namespace {

class FadeTest : public ScreenFixture {
  protected:
    int done = 0;
    Fade::Listener Count() {
        return [this] { ++done; };
    }
    static engine::Color ColourOf(Fade* fade) { return fade->fadeImage->color; }
};

TEST_F(FadeTest, FadeOutCoversTheScreenInBlackOverItsDurationThenStays) {
    Fade* fade = Fade::FadeOut(Count());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(ColourOf(fade).a, 0.0f) << "a fade-out starts clear";
    EXPECT_FLOAT_EQ(ColourOf(fade).r, 0.0f);
    StepSeconds(0.25f);
    EXPECT_GT(ColourOf(fade).a, 0.3f);
    EXPECT_LT(ColourOf(fade).a, 0.95f);
    EXPECT_EQ(done, 0);
    StepSeconds(0.3f);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(ColourOf(fade).a, 1.0f);
    StepSeconds(2.0f);
    EXPECT_EQ(Fade::FadeOut(), fade) << "the layer stays, covering";
    EXPECT_EQ(done, 1);
}

TEST_F(FadeTest, RepeatingTheStartedFadeRunsTheNewCallbackAtOnceWithoutRestarting) {
    Fade* fade = Fade::FadeOut(Count());
    StepSeconds(0.25f);
    const float midway = ColourOf(fade).a;
    int repeated = 0;
    EXPECT_EQ(Fade::FadeOut([&] { ++repeated; }), fade);
    EXPECT_EQ(repeated, 1);
    EXPECT_FLOAT_EQ(ColourOf(fade).a, midway) << "nothing restarts";
    StepSeconds(0.3f);
    EXPECT_EQ(done, 1) << "the first fade still ends";
    EXPECT_EQ(fade->fadeCount, 1);
}

TEST_F(FadeTest, AnotherColourRestartsFromClear) {
    Fade* fade = Fade::FadeOut(Count());
    StepSeconds(0.6f);
    EXPECT_EQ(Fade::WhiteOut(Count()), fade);
    EXPECT_FLOAT_EQ(ColourOf(fade).a, 0.0f);
    EXPECT_FLOAT_EQ(ColourOf(fade).r, 1.0f);
    StepSeconds(0.6f);
    EXPECT_EQ(done, 2);
    EXPECT_FLOAT_EQ(ColourOf(fade).a, 1.0f);
    EXPECT_TRUE(fade->isWhite);
}

TEST_F(FadeTest, AZeroDurationFadeInEndsAndRemovesTheLayerWithinTheCall) {
    Fade* fade = Fade::FadeIn(Count(), false, 0.0f);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(ColourOf(fade).a, 0.0f);
    EXPECT_FALSE(Fade::Exist());
}

TEST_F(FadeTest, AFadeInRemovesTheLayerWhenItEndsAndARepeatRemovesItAtOnce) {
    Fade::FadeIn(Count());
    StepSeconds(0.6f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Fade::Exist());

    Fade* second = Fade::FadeIn(Count());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->fadeCount, 1) << "a fresh layer";
    EXPECT_FLOAT_EQ(ColourOf(second).a, 1.0f) << "a fade-in starts covered";
    StepSeconds(0.1f);
    int repeated = 0;
    Fade::FadeIn([&] { ++repeated; });
    EXPECT_EQ(repeated, 1);
    EXPECT_FALSE(Fade::Exist()) << "dismissed before the running fade has finished";
    StepSeconds(1.0f);
    EXPECT_EQ(done, 1) << "the removed layer's fade never ends";
}

TEST_F(FadeTest, DismissStopsTheFadeWithoutFinishingIt) {
    Fade::FadeOut(Count());
    StepSeconds(0.1f);
    Fade::Dismiss();
    EXPECT_FALSE(Fade::Exist());
    StepSeconds(1.0f);
    EXPECT_EQ(done, 0);
}

class TouchScreenTest : public ScreenFixture {};

TEST_F(TouchScreenTest, AnyTapCallsBackAndEachNewShowHasExactlyOneEntry) {
    int first = 0, second = 0;
    TouchScreen* screen = TouchScreen::Show([&] { ++first; });
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(TouchScreen::Show([&] { ++second; }), nullptr) << "the live one keeps its callback";
    Tap({engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.28f});  // on START
    Tap({20, 20});
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(ActiveScene(), "Title") << "the start button below never saw the tap";

    TouchScreen::Dismiss();
    Step();
    TouchScreen* fresh = TouchScreen::Show([&] { ++second; });
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->eventTrigger->triggers.size(), 1u);
    Tap({20, 20});
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(log.Contains("TouchScreen instans not found."));
    EXPECT_FALSE(log.Contains("EventTrigger not found."));
}

TEST_F(TouchScreenTest, WarnsOnADismissWithNoneLiveAndOnATemplateWithoutATrigger) {
    TouchScreen::Dismiss();
    EXPECT_TRUE(log.Contains("TouchScreen instans not found."));

    auto* bare = overlays->Show<TouchScreen>([](engine::Transform* parent) {
        engine::GameObject* o = engine::CreateGameObject("Bare", parent);
        o->AddComponent<engine::RectTransform>()->Stretch();
        o->AddComponent<TouchScreen>();
        return o;
    });
    ASSERT_NE(bare, nullptr);
    int taps = 0;
    bare->Initialize([&] { ++taps; });
    EXPECT_TRUE(log.Contains("EventTrigger not found."));
    ASSERT_TRUE(bare->eventTrigger);
    Tap({20, 20});
    EXPECT_EQ(taps, 1);
}

class DeInputUITest : public ScreenFixture {
  protected:
    glm::vec2 StartButton() {
        return CentreOf(*world.GetActiveScene()->Find("Canvas/StartButton"));
    }
};

TEST_F(DeInputUITest, TheBlockerSwallowsATapOnTheButtonBelowUntilItIsOff) {
    DeInputUI* blocker = DeInputUI::On();
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(DeInputUI::On(), blocker) << "a second On returns the live one";
    EXPECT_TRUE(DeInputUI::IsDeInput());
    Tap(StartButton());
    Step(3);
    EXPECT_EQ(ActiveScene(), "Title");

    DeInputUI::Off();
    EXPECT_FALSE(DeInputUI::IsDeInput());
    Step();
    Tap(StartButton());
    Step(3);
    EXPECT_NE(ActiveScene(), "Title");
}

TEST_F(DeInputUITest, DeactivatingTheBlockerTurnsInputBackOn) {
    DeInputUI* blocker = DeInputUI::On();
    blocker->gameObject().SetActive(false);
    EXPECT_FALSE(DeInputUI::IsDeInput());
}

TEST_F(DeInputUITest, AnOldBlockerGoingAtTheEndOfTheFrameLeavesTheNewOneOn) {
    DeInputUI::On();
    DeInputUI::Off();
    DeInputUI* again = DeInputUI::On();
    ASSERT_NE(again, nullptr);
    Step(2);
    EXPECT_TRUE(DeInputUI::IsDeInput());
    EXPECT_EQ(overlays->Get<DeInputUI>(), again);
}

class LoadingScreenTest : public ScreenFixture {
  protected:
    // How far the icon's turn about z is from `degrees`, the short way round.
    static float OffBy(engine::GameObject& icon, float degrees) {
        const glm::quat q = icon.transform.localRotation;
        const float angle = glm::degrees(2.0f * std::atan2(q.z, q.w));
        const float d = std::fmod(std::abs(angle - degrees), 360.0f);
        return std::min(d, 360.0f - d);
    }
};

TEST_F(LoadingScreenTest, TheIconTurnsTwiceClockwiseEachSecondEasingOutForEver) {
    auto* loading = overlays->Show<template_::LoadingScreen>();
    ASSERT_NE(loading, nullptr);
    engine::GameObject& icon = *loading->loadingIcon.Get();
    Step();  // the turn starts before the first frame
    // Quadratic ease-out of -720 degrees: -315 (= +45) at 0.25 s, -540 (= 180)
    // at 0.5 s, a whole number of turns at 1 s, and again from the start.
    const float expected[][2] = {{0.25f, 45.0f}, {0.5f, 180.0f}, {1.0f, 0.0f}, {1.25f, 45.0f}};
    float elapsed = 0.0f;
    for (auto [at, angle] : expected) {
        StepSeconds(at - elapsed);
        elapsed = at;
        EXPECT_LT(OffBy(icon, angle), 6.0f) << "at " << at << " s";
    }
}

}  // namespace
