#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "core/routing/game_setting_asset.h"
#include "ui/custom_dialog.h"
#include "ui/de_input_ui.h"
#include "ui/fade.h"
#include "ui/loading_screen.h"
#include "ui/overlay_ui.h"
#include "ui/screen_fixture.h"
#include "ui/screen_templates.h"
#include "ui/touch_screen.h"

namespace {

class ScreenServicesBootTest : public ScreenFixture {};

TEST_F(ScreenServicesBootTest, TheBootSettingsListTheResidentCollectionsOnceAtEverySceneLoad) {
    const auto setting = DefaultGameSettingAsset();
    EXPECT_EQ(setting->ResidentialDialogAsset, MakeResidentDialogContainer());
    EXPECT_EQ(setting->ResidentialOverlayAsset, MakeResidentOverlayContainer());
    ASSERT_FALSE(dialogs->dialogContainers.empty());
    EXPECT_EQ(dialogs->dialogContainers.front(), MakeResidentDialogContainer());
    ASSERT_FALSE(overlays->overlayContainers.empty());
    EXPECT_EQ(overlays->overlayContainers.front(), MakeResidentOverlayContainer());
    EXPECT_EQ(overlays->keepAliveOverlayObjects, setting->KeepAliveOverlayObjects);
    EXPECT_EQ(dialogs->defaultButtonDescs.size(), 3u);

    // Both canvases sit over every scene's UI, overlays over dialogs; both survive loads.
    EXPECT_EQ(dialogs->DialogCanvas()->gameObject().GetScene(), &world.GetPersistentScene());
    EXPECT_LT(dialogs->DialogCanvas()->SortingOrder(), overlays->overlayCanvas->SortingOrder());
    EXPECT_GT(dialogs->DialogCanvas()->SortingOrder(), 0);

    // Every scene load sets the services up again, and the resident
    // collections stay listed once however many loads there are
    // (WASHDAY_SCENE_LOADS=2000 makes it a soak).
    const size_t dialogCollections = dialogs->dialogContainers.size();
    const size_t overlayCollections = overlays->overlayContainers.size();
    const char* loads = std::getenv("WASHDAY_SCENE_LOADS");
    const int sceneLoads = loads ? std::atoi(loads) : 20;
    for (int i = 0; i < sceneLoads; ++i) {
        dialogs->defaultButtonDescs.clear();
        overlays->keepAliveOverlayObjects.clear();
        world.LoadScene(i % 2 ? "Title" : "Game");
        Step(2);
        EXPECT_EQ(dialogs->defaultButtonDescs.size(), 3u) << "set up again with the scene";
        EXPECT_EQ(overlays->keepAliveOverlayObjects, setting->KeepAliveOverlayObjects);
    }
    EXPECT_EQ(dialogs->dialogContainers.size(), dialogCollections);
    EXPECT_EQ(std::count(dialogs->dialogContainers.begin(), dialogs->dialogContainers.end(),
                         setting->ResidentialDialogAsset),
              1);
    EXPECT_EQ(overlays->overlayContainers.size(), overlayCollections);
    EXPECT_EQ(std::count(overlays->overlayContainers.begin(), overlays->overlayContainers.end(),
                         setting->ResidentialOverlayAsset),
              1);
}

TEST_F(ScreenServicesBootTest, EveryScreenClassHasAResidentTemplate) {
    EXPECT_NE(dialogs->Show<GeneralDialog>("", "", {}, {}), nullptr);
    EXPECT_NE(dialogs->Show<template_::CustomDialog>("", "", {}, {}), nullptr);
    EXPECT_NE(overlays->Show<Fade>(), nullptr);
    EXPECT_NE(overlays->Show<TouchScreen>(), nullptr);
    EXPECT_NE(overlays->Show<DeInputUI>(), nullptr);
    EXPECT_NE(overlays->Show<template_::LoadingScreen>(), nullptr);
    EXPECT_NE(overlays->Show<OverlayUI>(), nullptr);
    EXPECT_FALSE(log.Contains(engine::LogType::Warning, ""));
}

}  // namespace
