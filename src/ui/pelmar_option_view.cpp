#include "ui/pelmar_option_view.h"

#include <nlohmann/json.hpp>

#include "app_system/application_util.h"
#include "core/sound_options.h"
#include "engine/assets/assets.h"
#include "engine/log/log.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "sound/sound_manager.h"
#include "ui/general_dialog.h"

namespace {
// The contact pages are configuration, shipped as "Config/option".
std::string ConfigValue(const char* key) {
    auto text = engine::Assets::LoadText("Config/option");
    if (!text) return {};
    return PelmarOptionView::ConfigText(*text, key);
}
}  // namespace

std::string PelmarOptionView::ConfigText(std::string_view json, const char* key) {
    auto parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains(key) ||
        !parsed[key].is_string()) {
        engine::Log::Error(std::string("Config/option has no text for ") + key);
        return {};
    }
    return parsed[key].get<std::string>();
}

PelmarOptionView::PelmarOptionView()
    : AndroidContactUrl(ConfigValue("AndroidContactUrl")),
      IosContactUrl(ConfigValue("IosContactUrl")) {}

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

const std::string& PelmarOptionView::UserPolicyFilePath() const {
    return app_system::ApplicationUtil::IsiPhone() ? AppStoreUserPolicyFilePath
                                                   : GooglePlayUserPolicyFilePath;
}

void PelmarOptionView::Init() {
    if (settingDialog.ContactLabel) settingDialog.ContactLabel->SetText("Opinions");
    if (settingDialog.UserPolicyLabel) settingDialog.UserPolicyLabel->SetText("Terms of Use");
    if (settingDialog.PrivacyPolicyLabel)
        settingDialog.PrivacyPolicyLabel->SetText("Privacy Policy");
    userPolicyCaption = "Terms of Use";
    privacyPolicyCaption = "Privacy Policy";
    Hide(false);
}

void PelmarOptionView::Show() {
    LoadAndApplySoundOptions(optionData);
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
    bool mute = !settingDialog.BGMToggle->IsOn();
    if (SoundManager* sound = SoundManager::Instance())
        sound->SetMute<template_::BGMContainer>(mute, true);
    optionData.isMuteBgm = mute;
    optionData.Save();
}

void PelmarOptionView::OnValueChangedSE() {
    bool mute = !settingDialog.SEToggle->IsOn();
    if (SoundManager* sound = SoundManager::Instance())
        sound->SetMute<template_::SEContainer>(mute, true);
    optionData.isMuteSe = mute;
    optionData.Save();
}

void PelmarOptionView::OnClickContactButton() {
    app_system::ApplicationUtil::OpenURL(ContactUrl());
}

void PelmarOptionView::OnClickUserPolicyButton() {
    ShowScrollDialog(userPolicyCaption,
                     engine::Assets::LoadText(UserPolicyFilePath()).value_or(""));
}

void PelmarOptionView::OnClickPrivacyPolicyButton() {
    ShowScrollDialog(privacyPolicyCaption,
                     engine::Assets::LoadText(PrivacyPolicyFilePath).value_or(""));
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
