#include "ui/pelmar_option_view.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "app_system/application_util.h"
#include "engine/assets/assets.h"
#include "engine/assets/language.h"
#include "engine/assets/string_table.h"
#include "engine/log/log.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "sound/sound_manager.h"
#include "sound/sound_options.h"
#include "ui/general_dialog.h"

namespace {
std::string ConfigValue(const char* key) {
    auto text = engine::Assets::LoadText(PelmarOptionView::CONFIG_PATH);
    return text ? PelmarOptionView::ContactUrlSetting(*text, key) : std::string();
}
}  // namespace

std::string PelmarOptionView::ContactUrlSetting(std::string_view configText, const char* key) {
    auto json = nlohmann::json::parse(configText, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Error(std::string(CONFIG_PATH) + " is not a JSON object");
        return {};
    }
    if (!json.contains(key) || !json[key].is_string()) return {};
    const std::string url = json[key].get<std::string>();
    if (url.empty()) return {};
    // Only a web page: the address goes to the system's opener as it is.
    const std::string scheme = "https://";
    const bool web = url.rfind(scheme, 0) == 0 && url.size() > scheme.size() &&
                     url.find_first_of(" \t\r\n\"<>\\") == std::string::npos;
    if (!web) {
        engine::Log::Warning(std::string(CONFIG_PATH) + ": " + key +
                             " is not an https:// address; no contact page is opened");
        return {};
    }
    return url;
}

PelmarOptionView::PelmarOptionView()
    : AndroidContactUrl(ConfigValue("AndroidContactUrl")),
      IosContactUrl(ConfigValue("IosContactUrl")) {}

void PelmarOptionView::SetContactUrls(std::string android, std::string ios) {
    AndroidContactUrl = std::move(android);
    IosContactUrl = std::move(ios);
}

size_t PelmarOptionView::Utf16Length(const std::string& utf8) {
    size_t units = 0;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        size_t len = c < 0x80           ? 1
                     : (c >> 5) == 0x6  ? 2
                     : (c >> 4) == 0xE  ? 3
                     : (c >> 3) == 0x1E ? 4
                                        : 1;
        units += len == 4 ? 2 : 1;  // beyond the basic plane a character takes two units
        i += len;
    }
    return units;
}

const std::string& PelmarOptionView::ContactUrl() const {
    return app_system::ApplicationUtil::IsiPhone() ? IosContactUrl : AndroidContactUrl;
}

std::string PelmarOptionView::LocalizedDocumentPath(const std::string& englishPath) {
    const std::string suffix = "_EN";
    const std::string& language = engine::Language::Current();
    if (language == engine::Language::ENGLISH || !englishPath.ends_with(suffix)) return englishPath;
    std::string localized = englishPath.substr(0, englishPath.size() - suffix.size()) + "_";
    for (char c : language)
        localized += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return engine::Assets::Exists(localized) ? localized : englishPath;
}

std::string PelmarOptionView::UserPolicyFilePath() const {
    return LocalizedDocumentPath(app_system::ApplicationUtil::IsiPhone()
                                     ? AppStoreUserPolicyFilePath
                                     : GooglePlayUserPolicyFilePath);
}

std::string PelmarOptionView::PrivacyPolicyPath() const {
    return LocalizedDocumentPath(PrivacyPolicyFilePath);
}

void PelmarOptionView::Init() {
    userPolicyCaption = engine::Tr(USER_POLICY_CAPTION);
    privacyPolicyCaption = engine::Tr(PRIVACY_POLICY_CAPTION);
    if (settingDialog.ContactLabel)
        settingDialog.ContactLabel->SetText(engine::Tr(CONTACT_CAPTION));
    if (settingDialog.UserPolicyLabel) settingDialog.UserPolicyLabel->SetText(userPolicyCaption);
    if (settingDialog.PrivacyPolicyLabel)
        settingDialog.PrivacyPolicyLabel->SetText(privacyPolicyCaption);
    Hide(false);
}

void PelmarOptionView::Show() {
    soundOptions.LoadAndApply();
    SoundManager* sound = SoundManager::Instance();
    if (settingDialog.Root) settingDialog.Root->SetActive(true);
    if (sound) {
        if (settingDialog.BGMToggle)
            settingDialog.BGMToggle->SetIsOn(!sound->IsMute<template_::BGMContainer>());
        if (settingDialog.SEToggle)
            settingDialog.SEToggle->SetIsOn(!sound->IsMute<template_::SEContainer>());
    }
    if (scrollDialog.Root) scrollDialog.Root->SetActive(false);
    if (root) root->SetActive(true);
}

void PelmarOptionView::Hide(bool isAnim) {
    if (!isAnim || !settingDialog.Dialog) {
        if (root) root->SetActive(false);
        return;
    }
    engine::Ref<PelmarOptionView> self = this;
    StartSequence(settingDialog.Dialog->ExitAnimation([self] {
        if (self && self->root) self->root->SetActive(false);
    }));
}

void PelmarOptionView::HideScrollDialog(bool isAnim) {
    if (!isAnim || !scrollDialog.Dialog) {
        if (scrollDialog.Root) scrollDialog.Root->SetActive(false);
        return;
    }
    engine::Ref<PelmarOptionView> self = this;
    StartSequence(scrollDialog.Dialog->ExitAnimation([self] {
        if (self && self->scrollDialog.Root) self->scrollDialog.Root->SetActive(false);
    }));
}

void PelmarOptionView::OnValueChangedBGM() {
    soundOptions.SetMuteBgm(!settingDialog.BGMToggle->IsOn());
}

void PelmarOptionView::OnValueChangedSE() {
    soundOptions.SetMuteSe(!settingDialog.SEToggle->IsOn());
}

void PelmarOptionView::OnClickContactButton() {
    // A build without a contact page says so rather than open a page that isn't there.
    if (ContactUrl().empty()) {
        ShowScrollDialog(engine::Tr(CONTACT_CAPTION), engine::Tr(NO_CONTACT_PAGE));
        return;
    }
    app_system::ApplicationUtil::OpenURL(ContactUrl());
}

void PelmarOptionView::OnClickUserPolicyButton() {
    ShowScrollDialog(userPolicyCaption,
                     engine::Assets::LoadText(UserPolicyFilePath()).value_or(""));
}

void PelmarOptionView::OnClickPrivacyPolicyButton() {
    ShowScrollDialog(privacyPolicyCaption,
                     engine::Assets::LoadText(PrivacyPolicyPath()).value_or(""));
}

void PelmarOptionView::ShowScrollDialog(const std::string& caption, const std::string& text) {
    if (scrollDialog.Dialog) scrollDialog.Dialog->SetCaption(caption);
    if (scrollDialog.ScrollView) scrollDialog.ScrollView->SetVerticalNormalizedPosition(1.0f);
    if (engine::RichLabel* label = scrollDialog.messageRichLabel) {
        engine::TextMargins m = label->GetMargin();
        m.bottom = static_cast<float>(Utf16Length(text)) * 0.028f;
        label->SetMargin(m);
        label->SetText(text);
        if (scrollDialog.ScrollView)
            scrollDialog.ScrollView->SetContent(
                label->gameObject().GetComponent<engine::RectTransform>());
    }
    if (scrollDialog.Root) scrollDialog.Root->SetActive(true);
}
