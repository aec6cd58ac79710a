#include <gtest/gtest.h>

#include "core/game_setting_asset.h"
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

TEST_F(ScreenServicesBootTest, TheBootSettingsListTheResidentCollectionsAtEverySceneLoad) {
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

    const size_t before = dialogs->dialogContainers.size();
    world.LoadScene("Title");
    Step(2);
    EXPECT_EQ(dialogs->dialogContainers.size(), before + 1) << "set up again with the scene";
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
