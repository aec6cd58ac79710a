#pragma once
// The option screen opened from every result view: music and effect switches
// that apply and save at once, the contact page, and the terms of use and
// privacy policy shown in a scrolling panel.
#include <string>
#include <string_view>

#include "core/records/option_data.h"
#include "engine/core/world.h"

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
    template_::OptionData optionData;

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

    const std::string& ContactUrl() const;
    const std::string& UserPolicyFilePath() const;
    // Length of a text in UTF-16 code units, as the margin rule counts it.
    static size_t Utf16Length(const std::string& utf8);
    // The text under key in the JSON of "Config/option"; empty, with an error
    // logged, when the JSON or the text isn't there.
    static std::string ConfigText(std::string_view json, const char* key);

  private:
    void ShowScrollDialog(const std::string& caption, const std::string& text);

    std::string AndroidContactUrl;
    std::string IosContactUrl;
    const std::string GooglePlayUserPolicyFilePath = "Option/TermsOfService_GooglePlay_EN";
    const std::string AppStoreUserPolicyFilePath = "Option/TermsOfService_AppStore_EN";
    const std::string PrivacyPolicyFilePath = "Option/PrivacyPolicy_EN";
};
