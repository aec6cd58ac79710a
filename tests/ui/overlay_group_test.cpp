#include "ui/overlay_group.h"

#include <gtest/gtest.h>

#include "core/base/game_setting.h"
#include "engine/ui/canvas.h"
#include "ui/de_input_ui.h"
#include "ui/fade.h"
#include "ui/graphic_cast.h"
#include "ui/loading_screen.h"
#include "ui/overlay_ui.h"
#include "ui/resident_overlay_object.h"
#include "ui/screen_fixture.h"
#include "ui/touch_screen.h"
#include "ui/ui_factory.h"

namespace {

class OverlayGroupTest : public ScreenFixture {
  protected:
    engine::Ref<engine::GameObject> ShowTouchScreen() {
        TouchScreen* screen = overlays->Show<TouchScreen>();
        EXPECT_NE(screen, nullptr);
        return screen ? &screen->gameObject() : nullptr;
    }
};

TEST_F(OverlayGroupTest, AShowDuringAPendingDismissalCancelsItAndKeepsTheOverlay) {
    engine::Ref<engine::GameObject> shown = ShowTouchScreen();
    overlays->Dismiss<TouchScreen>(2.0f);
    StepSeconds(1.0f);
    EXPECT_EQ(overlays->Show<TouchScreen>(), nullptr) << "the live one is not returned";
    StepSeconds(5.0f);
    ASSERT_TRUE(shown);
    EXPECT_EQ(overlays->Get<TouchScreen>(), shown->GetComponent<TouchScreen>());
}

TEST_F(OverlayGroupTest, DelayedDismissalRemovesAfterItsTime) {
    engine::Ref<engine::GameObject> shown = ShowTouchScreen();
    overlays->Dismiss<TouchScreen>(2.0f);
    StepSeconds(1.9f);
    EXPECT_TRUE(overlays->Get<TouchScreen>());
    StepSeconds(0.2f);
    EXPECT_EQ(overlays->Get<TouchScreen>(), nullptr);
    Step();
    EXPECT_FALSE(shown);
}

TEST_F(OverlayGroupTest, AnImmediateDismissalGoesBeforeTheCallReturnsAndCancelsTheTimer) {
    engine::Ref<engine::GameObject> first = ShowTouchScreen();
    overlays->Dismiss<TouchScreen>(2.0f);
    overlays->Dismiss<TouchScreen>(0.0f);
    EXPECT_EQ(overlays->Get<TouchScreen>(), nullptr);
    Step();
    EXPECT_FALSE(first);
    // The first timer is gone: it does not take the next overlay of the class.
    engine::Ref<engine::GameObject> second = ShowTouchScreen();
    StepSeconds(3.0f);
    EXPECT_TRUE(second);
    EXPECT_TRUE(overlays->Get<TouchScreen>());
}

TEST_F(OverlayGroupTest, OverlaysStackByDisplayOrderBelowOtherCanvasChildren) {
    engine::Transform& canvas = overlays->overlayCanvas->transform();
    engine::GameObject* plain = engine::CreateGameObject("Plain", &canvas);
    auto* blocker = DeInputUI::On();
    auto* screen = overlays->Show<TouchScreen>();
    auto* fade = overlays->Show<Fade>();
    ASSERT_TRUE(blocker && screen && fade);
    ASSERT_LT(screen->DisplayOrder, fade->DisplayOrder);
    ASSERT_LT(fade->DisplayOrder, blocker->DisplayOrder);
    EXPECT_EQ(screen->transform().GetSiblingIndex(), 0);
    EXPECT_EQ(fade->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(blocker->transform().GetSiblingIndex(), 2);
    EXPECT_EQ(plain->transform.GetSiblingIndex(), 3);
    screen->ChangeDisplayOrder(99);
    EXPECT_EQ(screen->transform().GetSiblingIndex(), 2);
    fade->ChangeDisplayOrder(100, false);
    EXPECT_EQ(fade->transform().GetSiblingIndex(), 0) << "not applied: no re-sort";
}

TEST_F(OverlayGroupTest, ResidentOverlaysOutliveSceneLoadsAndShutdownKeepsOnlyKeepAliveClasses) {
    Fade::FadeOut();
    ASSERT_TRUE(TouchScreen::Show([] {}));
    world.LoadScene("Game");
    Step(3);
    EXPECT_TRUE(overlays->Get<Fade>());
    EXPECT_TRUE(overlays->Get<TouchScreen>());

    GameSetting setting;
    setting.KeepAliveOverlayObjects = {"Fade"};
    overlays->SetupGameSetting(&setting);
    engine::Ref<engine::GameObject> touch = &overlays->Get<TouchScreen>()->gameObject();
    overlays->Shutdown();
    Step();
    EXPECT_FALSE(touch);
    EXPECT_EQ(overlays->Get<TouchScreen>(), nullptr);
    EXPECT_TRUE(overlays->Get<Fade>()) << "kept and registered again";
}

TEST_F(OverlayGroupTest, ShutdownStopsPendingDismissals) {
    Fade::FadeOut();
    engine::Ref<engine::GameObject> fade = &overlays->Get<Fade>()->gameObject();
    overlays->Dismiss<Fade>(2.0f);
    overlays->Shutdown();  // the fade is one of the classes kept alive
    StepSeconds(3.0f);
    EXPECT_TRUE(fade) << "kept alive, and its timer went with the shut-down";
    EXPECT_TRUE(overlays->Get<Fade>());
}

TEST_F(OverlayGroupTest, AnOverlayOnASceneCanvasGoesWithItsSceneAndCanBeShownAgain) {
    engine::Canvas* sceneCanvas =
        world.GetActiveScene()->Find("Canvas")->GetComponent<engine::Canvas>();
    ASSERT_NE(sceneCanvas, nullptr);
    engine::GameObject* last = engine::CreateGameObject("Last", &sceneCanvas->transform());
    auto* loading = overlays->Show<template_::LoadingScreen>(sceneCanvas);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->gameObject().GetParent(), &sceneCanvas->gameObject());
    EXPECT_EQ(overlays->Get<template_::LoadingScreen>(), loading);
    EXPECT_GT(loading->transform().GetSiblingIndex(), last->transform.GetSiblingIndex())
        << "a caller's canvas is not reordered";

    world.LoadScene("Title");
    Step(2);
    // Its class counts as absent: the next show builds a fresh one.
    auto* again = overlays->Show<template_::LoadingScreen>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(overlays->Get<template_::LoadingScreen>(), again);
    EXPECT_EQ(again->gameObject().GetParent(), &overlays->overlayCanvas->gameObject());
}

TEST_F(OverlayGroupTest, OverlayUIReturnsLiftedElementsOrTakesThemAlong) {
    engine::GameObject* canvas = world.GetActiveScene()->Find("Canvas");
    ASSERT_NE(canvas->transform.Find("StartButton"), nullptr);
    engine::GameObject* button = &canvas->transform.Find("StartButton")->gameObject();
    const glm::vec2 before = CentreOf(*button);
    OverlayUI* lift = OverlayUI::On();
    ASSERT_NE(lift, nullptr);
    Step();
    EXPECT_FALSE(lift->gameObject().GetComponent<GraphicCast>()->IsEnabled())
        << "it never swallows touches";
    OverlayUI::AddUI(button);
    OverlayUI::AddUI(button);
    EXPECT_EQ(button->GetParent(), &lift->gameObject());
    EXPECT_EQ(lift->containers.size(), 1u);
    Step();
    EXPECT_NEAR(CentreOf(*button).x, before.x, 1.0f);
    EXPECT_NEAR(CentreOf(*button).y, before.y, 1.0f);
    OverlayUI::Off();
    EXPECT_EQ(button->GetParent(), canvas);
    EXPECT_EQ(overlays->Get<OverlayUI>(), nullptr);

    OverlayUI::On();
    OverlayUI::AddUI(button);
    engine::Ref<engine::GameObject> taken = button;
    OverlayUI::Off(false);
    Step();
    EXPECT_FALSE(taken) << "removed with the overlay";
}

class Banner : public ResidentOverlayObject<Banner> {};

TEST_F(OverlayGroupTest, AResidentOverlayIsShownOnDemandAndDismissedThroughItsClass) {
    auto extra = std::make_shared<OverlayContainer>();
    extra->ContainerName = "Extra";
    extra->Templates = {ClassTemplate::Of<Banner>([](engine::Transform* parent) {
        engine::GameObject* o = engine::CreateGameObject("Banner", parent);
        o->AddComponent<engine::RectTransform>()->Stretch();
        o->AddComponent<Banner>();
        return o;
    })};
    EXPECT_TRUE(overlays->Add(extra));
    EXPECT_FALSE(overlays->Add(extra));
    EXPECT_FALSE(Banner::Exists());
    Banner* banner = Banner::Instance();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(Banner::Instance(), banner);
    EXPECT_EQ(overlays->Get<Banner>(), banner);
    EXPECT_EQ(banner->gameObject().GetParent(), &overlays->overlayCanvas->gameObject());
    Banner::Dismiss();
    EXPECT_FALSE(Banner::Exists());
    EXPECT_EQ(overlays->Get<Banner>(), nullptr);
    overlays->Remove("Extra");
    EXPECT_EQ(Banner::Instance(), nullptr) << "no template left";
}

}  // namespace
