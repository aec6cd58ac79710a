#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "sound/sound_manager.h"
#include "support/game_fixture.h"
#include "ui/option_view_builder.h"
#include "ui/pelmar_option_view.h"
#include "ui/ui_factory.h"

namespace {

class OptionViewTest : public GameFixture {
  protected:
    PelmarOptionView* view = nullptr;
    void SetUp() override {
        GameFixture::SetUp();
        Boot();
        world.BeginConstruction();
        view = BuildOptionView(ui_factory::Canvas("Canvas", 5));
        world.EndConstruction();
    }
    template_::OptionData Stored() {
        template_::OptionData o;
        o.Load();
        return o;
    }
};

TEST_F(OptionViewTest, StartsHiddenAndFirstShowCreatesTheRecordWithSoundOn) {
    EXPECT_FALSE(view->root->ActiveSelf());
    EXPECT_EQ(view->settingDialog.ContactLabel->GetText(), "Opinions");
    EXPECT_EQ(view->userPolicyCaption, "Terms of Use");
    EXPECT_FALSE(template_::OptionData().IsExist());
    view->Show();
    EXPECT_TRUE(view->root->ActiveSelf());
    EXPECT_TRUE(view->settingDialog.BGMToggle->IsOn());
    EXPECT_TRUE(view->settingDialog.SEToggle->IsOn());
    EXPECT_FALSE(view->scrollDialog.Root->ActiveSelf());
    template_::OptionData stored;
    ASSERT_TRUE(stored.Load());
    EXPECT_FALSE(stored.isMuteBgm);
    EXPECT_FALSE(stored.isMuteSe);
}

TEST_F(OptionViewTest, SwitchingMusicOffMutesAndSavesAtOnce) {
    SoundManager* sound = SoundManager::Instance();
    sound->Play<template_::BGMContainer>("BGM_001");
    view->Show();
    view->settingDialog.BGMToggle->SetIsOn(false);
    EXPECT_TRUE(sound->IsMute<template_::BGMContainer>());
    EXPECT_TRUE(Stored().isMuteBgm);
    EXPECT_FALSE(Stored().isMuteSe);
    view->settingDialog.SEToggle->SetIsOn(false);
    EXPECT_TRUE(sound->IsMute<template_::SEContainer>());
    EXPECT_TRUE(Stored().isMuteSe);
}

TEST_F(OptionViewTest, DesktopUsesTheNonIPhoneAddressAndTerms) {
    EXPECT_EQ(view->UserPolicyFilePath(), "Option/TermsOfService_GooglePlay_EN");
    EXPECT_NE(view->ContactUrl().find("platform=android"), std::string::npos);
    EXPECT_EQ(view->ContactUrl().rfind("https://", 0), 0u);
}

TEST_F(OptionViewTest, DocumentPanelStartsAtTheTopWithTheMarginRule) {
    view->Show();
    view->OnClickPrivacyPolicyButton();
    EXPECT_TRUE(view->scrollDialog.Root->ActiveSelf());
    EXPECT_TRUE(view->settingDialog.Root->ActiveSelf());
    std::string text = view->scrollDialog.messageRichLabel->GetText();
    EXPECT_NE(text.find("Privacy Policy"), std::string::npos);
    EXPECT_FLOAT_EQ(view->scrollDialog.messageRichLabel->GetMargin().bottom,
                    PelmarOptionView::Utf16Length(text) * 0.028f);
    EXPECT_FLOAT_EQ(view->scrollDialog.ScrollView->GetVerticalNormalizedPosition(), 1.0f);
}

TEST(OptionViewMarginTest, CountsUtf16Units) {
    EXPECT_EQ(PelmarOptionView::Utf16Length(std::string(5000, 'a')) * 0.028f, 140.0f);
    EXPECT_EQ(PelmarOptionView::Utf16Length("利用規約"), 4u);
    EXPECT_EQ(PelmarOptionView::Utf16Length("\xF0\x9F\x98\x80"), 2u)
        << "an emoji is a surrogate pair";
}

TEST_F(OptionViewTest, ClosingSettingsWithTheDocumentOpenHidesAllAndNextShowHidesTheDocument) {
    view->Show();
    view->OnClickUserPolicyButton();
    view->OnClickCloseSettingDialogButton();
    StepSeconds(0.5f);
    EXPECT_FALSE(view->root->ActiveSelf());
    view->Show();
    EXPECT_FALSE(view->scrollDialog.Root->ActiveSelf());
}

}  // namespace
