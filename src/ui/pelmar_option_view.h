#pragma once
// The option screen opened from every result view: music and effect switches
// that apply and save at once, the contact page, and the terms of use and
// privacy policy shown in a scrolling panel.
#include <string>
#include <string_view>

#include "engine/core/world.h"
#include "sound/sound_options.h"

namespace engine {
class Label;
class RichLabel;
class Toggle;
class ScrollRect;
}  // namespace engine
class GeneralDialog;

class PelmarOptionView : public engine::Component {
  public:
    struct SettingDialog {
        engine::GameObject* Root = nullptr;
        GeneralDialog* Dialog = nullptr;
        engine::Label* BGMLabel = nullptr;
        engine::Toggle* BGMToggle = nullptr;
        engine::Label* SELabel = nullptr;
        engine::Toggle* SEToggle = nullptr;
        engine::Label* ContactLabel = nullptr;
        engine::Label* UserPolicyLabel = nullptr;
        engine::Label* PrivacyPolicyLabel = nullptr;
        engine::Label* CloseLabel = nullptr;
    };
    struct ScrollDialog {
        engine::GameObject* Root = nullptr;
        GeneralDialog* Dialog = nullptr;
        engine::ScrollRect* ScrollView = nullptr;
        engine::Label* messageText = nullptr;
        engine::RichLabel* messageRichLabel = nullptr;
        engine::Label* CloseLabel = nullptr;
    };

    engine::GameObject* root = nullptr;
    SettingDialog settingDialog;
    ScrollDialog scrollDialog;
    std::string userPolicyCaption = "利用規約";
    std::string privacyPolicyCaption = "プライバシーポリシー";
    SoundOptions soundOptions;

    PelmarOptionView();

    void Awake() override { Init(); }
    void Init();
    void Show();
    void Hide(bool isAnim = false);
    void HideScrollDialog(bool isAnim = false);

    void OnValueChangedBGM();
    void OnValueChangedSE();
    void OnClickContactButton();
    void OnClickUserPolicyButton();
    void OnClickPrivacyPolicyButton();
    void OnClickCloseSettingDialogButton() { Hide(true); }
    void OnClickCloseScrollDialogButton() { HideScrollDialog(true); }

    // The contact pages come from the settings file "Config/option" (keys
    // "AndroidContactUrl", "IosContactUrl"); the publisher fills them in.
    // An unset (empty or missing) or non-https address means no page: the
    // contact button then says so in the document panel and opens nothing.
    static constexpr const char* CONFIG_PATH = "Config/option";
    // Text ids (engine::StringTable) of the screen's captions and notes.
    static constexpr const char* CONTACT_CAPTION = "option.contact";
    static constexpr const char* USER_POLICY_CAPTION = "option.terms";
    static constexpr const char* PRIVACY_POLICY_CAPTION = "option.privacy";
    static constexpr const char* NO_CONTACT_PAGE = "option.no_contact_page";
    // The address under `key` in a settings text; empty when it is unset or
    // not an https:// address (a warning names the key then).
    static std::string ContactUrlSetting(std::string_view configText, const char* key);
    // Replaces the addresses read from the settings file.
    void SetContactUrls(std::string android, std::string ios);
    // The address the contact button opens here; empty when there is none.
    const std::string& ContactUrl() const;
    // The documents in the player's language: the English asset's copy
    // with the language's suffix ("Option/PrivacyPolicy_JA" for
    // "Option/PrivacyPolicy_EN") where it ships one, else the English one.
    std::string UserPolicyFilePath() const;
    std::string PrivacyPolicyPath() const;
    static std::string LocalizedDocumentPath(const std::string& englishPath);
    // Length of a text in UTF-16 code units, as the margin rule counts it.
    static size_t Utf16Length(const std::string& utf8);

  private:
    void ShowScrollDialog(const std::string& caption, const std::string& text);

    std::string AndroidContactUrl;
    std::string IosContactUrl;
    const std::string GooglePlayUserPolicyFilePath = "Option/TermsOfService_GooglePlay_EN";
    const std::string AppStoreUserPolicyFilePath = "Option/TermsOfService_AppStore_EN";
    const std::string PrivacyPolicyFilePath = "Option/PrivacyPolicy_EN";
};
