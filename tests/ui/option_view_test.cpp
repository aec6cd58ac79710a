#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app_system/application_util.h"
#include "core/records/option_data.h"
#include "engine/assets/assets.h"
#include "engine/assets/language.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "sound/sound_manager.h"
#include "support/game_fixture.h"
#include "ui/general_dialog.h"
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
    // Taps the middle of the button that carries `label`, as a finger would.
    void TapButtonOf(engine::Label* label) {
        ASSERT_NE(label, nullptr);
        auto* button =
            label->transform().GetParent()->gameObject().GetComponent<engine::RectTransform>();
        ASSERT_NE(button, nullptr);
        engine::Rect r = button->GetScreenRect();
        Tap({r.x + r.width / 2, r.y + r.height / 2});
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
    engine::AudioSource* music = sound->Play<template_::BGMContainer>("BGM_001");
    ASSERT_NE(music, nullptr);
    Step();
    view->Show();
    view->settingDialog.BGMToggle->SetIsOn(false);
    // The track that is sounding goes silent at once (muted, not stopped).
    EXPECT_TRUE(music->mute);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(sound->IsMute<template_::BGMContainer>());
    EXPECT_TRUE(Stored().isMuteBgm);
    EXPECT_FALSE(Stored().isMuteSe);

    engine::AudioSource* effect = sound->Play<template_::SEContainer>("SE_001");
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->mute);
    view->settingDialog.SEToggle->SetIsOn(false);
    EXPECT_TRUE(effect->mute);
    EXPECT_TRUE(music->mute) << "music stays muted";
    EXPECT_TRUE(sound->IsMute<template_::SEContainer>());
    EXPECT_TRUE(Stored().isMuteSe);

    view->settingDialog.BGMToggle->SetIsOn(true);
    EXPECT_FALSE(music->mute);
    EXPECT_FALSE(Stored().isMuteBgm);
}

TEST_F(OptionViewTest, DesktopUsesTheNonIPhoneAddressAndTerms) {
    std::vector<std::string> opened;
    app_system::ApplicationUtil::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    view->SetContactUrls("https://publisher.test/contact/android",
                         "https://publisher.test/contact/ios");
    view->Show();
    Step();
    TapButtonOf(view->settingDialog.ContactLabel);
    app_system::ApplicationUtil::SetUrlOpener({});
    EXPECT_EQ(opened, std::vector<std::string>{"https://publisher.test/contact/android"});
    EXPECT_FALSE(view->scrollDialog.Root->ActiveSelf()) << "a page that exists just opens";

    TapButtonOf(view->settingDialog.UserPolicyLabel);
    ASSERT_TRUE(view->scrollDialog.Root->ActiveSelf());
    const std::string shown = view->scrollDialog.messageRichLabel->GetText();
    EXPECT_TRUE(shown == engine::Assets::LoadText("Option/TermsOfService_GooglePlay_EN"))
        << "the non-iPhone terms";
    EXPECT_FALSE(shown == engine::Assets::LoadText("Option/TermsOfService_AppStore_EN"));
}

// The documents in the player's language where one ships, else in English.
// (An asset folder of the test's own: a Japanese terms text, no Spanish one.)
TEST_F(OptionViewTest, DocumentsOpenInThePlayersLanguageOrInEnglish) {
    namespace fs = std::filesystem;
    const fs::path shipped = engine::Assets::Root();
    const fs::path root = dataDir / "assets";
    fs::create_directories(root / "Option");
    fs::copy(shipped / "Text", root / "Text");
    std::ofstream(root / "Option/TermsOfService_GooglePlay_EN.txt") << "terms in English";
    std::ofstream(root / "Option/TermsOfService_GooglePlay_JA.txt") << "日本語の利用規約";
    std::ofstream(root / "Option/PrivacyPolicy_EN.txt") << "privacy in English";
    engine::Assets::SetRoot(root);
    struct Restore {
        fs::path root;
        ~Restore() {
            engine::Language::SetCurrent(std::string(engine::Language::ENGLISH));
            engine::Assets::SetRoot(root);
        }
    } restore{shipped};
    struct Case {
        const char* language;
        engine::Label* button;
        const char* caption;
        const char* shown;
    } cases[] = {
        {"ja", view->settingDialog.UserPolicyLabel, "利用規約", "日本語の利用規約"},
        {"ja", view->settingDialog.PrivacyPolicyLabel, "プライバシーポリシー",
         "privacy in English"},
        {"es", view->settingDialog.UserPolicyLabel, "Términos de uso", "terms in English"},
        {"en", view->settingDialog.UserPolicyLabel, "Terms of Use", "terms in English"},
    };
    for (const Case& c : cases) {
        engine::Language::SetCurrent(c.language);
        view->Init();  // the screen as a scene in this language makes it
        view->Show();
        Step();
        TapButtonOf(c.button);
        ASSERT_TRUE(view->scrollDialog.Root->ActiveSelf()) << c.language;
        EXPECT_EQ(view->scrollDialog.Dialog->captionText.Get()->GetText(), c.caption);
        EXPECT_EQ(view->scrollDialog.messageRichLabel->GetText(), c.shown) << c.language;
    }
}

TEST_F(OptionViewTest, WithoutAContactPageTheButtonSaysSoAndOpensNothing) {
    // As shipped, the settings name no contact page.
    auto config = nlohmann::json::parse(*engine::Assets::LoadText(PelmarOptionView::CONFIG_PATH));
    ASSERT_EQ(config["AndroidContactUrl"], "");
    ASSERT_EQ(config["IosContactUrl"], "");
    std::vector<std::string> opened;
    app_system::ApplicationUtil::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    view->Show();
    Step();
    TapButtonOf(view->settingDialog.ContactLabel);
    app_system::ApplicationUtil::SetUrlOpener({});
    EXPECT_TRUE(opened.empty());
    ASSERT_TRUE(view->scrollDialog.Root->ActiveSelf());
    EXPECT_EQ(view->scrollDialog.Dialog->captionText.Get()->GetText(), "Opinions");
    EXPECT_EQ(view->scrollDialog.messageRichLabel->GetText(),
              "There is no contact page for this copy of Wash Day yet.<br><br>Thank you for "
              "wanting to tell us what you think!");
}

struct ContactSettingCase {
    const char* name;
    const char* config;
    const char* expected;
    bool warns;
};
void PrintTo(const ContactSettingCase& c, std::ostream* out) {
    *out << c.name;
}
class ContactSettingTest : public ::testing::TestWithParam<ContactSettingCase> {};

TEST_P(ContactSettingTest, OnlyAnHttpsAddressIsAContactPage) {
    engine::LogCapture log;
    const ContactSettingCase& c = GetParam();
    EXPECT_EQ(PelmarOptionView::ContactUrlSetting(c.config, "AndroidContactUrl"), c.expected);
    EXPECT_EQ(log.Contains(engine::LogType::Warning, "AndroidContactUrl is not an https://"),
              c.warns);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ContactSettingTest,
    ::testing::Values(
        ContactSettingCase{"https", R"j({"AndroidContactUrl": "https://a.test/c?x=1"})j",
                           "https://a.test/c?x=1", false},
        ContactSettingCase{"empty", R"j({"AndroidContactUrl": ""})j", "", false},
        ContactSettingCase{"missing", R"j({"IosContactUrl": "https://a.test/"})j", "", false},
        ContactSettingCase{"not_text", R"j({"AndroidContactUrl": 5})j", "", false},
        ContactSettingCase{"plain_http", R"j({"AndroidContactUrl": "http://a.test/"})j", "", true},
        ContactSettingCase{"script", R"j({"AndroidContactUrl": "javascript:alert(1)"})j", "", true},
        ContactSettingCase{"file", R"j({"AndroidContactUrl": "file:///etc/passwd"})j", "", true},
        ContactSettingCase{"scheme_only", R"j({"AndroidContactUrl": "https://"})j", "", true},
        ContactSettingCase{"space", R"j({"AndroidContactUrl": "https://a.test/ x"})j", "", true},
        ContactSettingCase{"not_json", "{", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionViewTest, DocumentPanelStartsAtTheTopWithTheMarginRule) {
    view->Show();
    Step();
    TapButtonOf(view->settingDialog.PrivacyPolicyLabel);
    ASSERT_TRUE(view->scrollDialog.Root->ActiveSelf());
    // The player reads on to the end and closes the document.
    engine::ScrollRect* scroll = view->scrollDialog.ScrollView;
    scroll->SetVerticalNormalizedPosition(0.0f);
    Step();
    ASSERT_LT(scroll->GetVerticalNormalizedPosition(), 0.5f);
    TapButtonOf(view->scrollDialog.CloseLabel);
    StepSeconds(0.5f);
    ASSERT_FALSE(view->scrollDialog.Root->ActiveSelf());

    TapButtonOf(view->settingDialog.PrivacyPolicyLabel);
    EXPECT_TRUE(view->scrollDialog.Root->ActiveSelf());
    EXPECT_TRUE(view->settingDialog.Root->ActiveSelf());
    std::string text = view->scrollDialog.messageRichLabel->GetText();
    EXPECT_NE(text.find("Privacy Policy"), std::string::npos);
    EXPECT_FLOAT_EQ(view->scrollDialog.messageRichLabel->GetMargin().bottom,
                    PelmarOptionView::Utf16Length(text) * 0.028f);
    EXPECT_FLOAT_EQ(scroll->GetVerticalNormalizedPosition(), 1.0f) << "shown again from the top";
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
