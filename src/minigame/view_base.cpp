#include "minigame/view_base.h"

#include "engine/assets/string_table.h"
#include "engine/ui/label.h"
#include "ui/pelmar_option_view.h"

void StartViewBase::Init(std::function<void()> callback) {
    callbackClickScreen = std::move(callback);
    Show();
}
void StartViewBase::Show() {
    if (root) root->SetActive(true);
}
void StartViewBase::Hide() {
    if (root) root->SetActive(false);
}
void StartViewBase::OnClickScreen() {
    if (callbackClickScreen) callbackClickScreen();
}

void GameViewBase::Init() {
    Hide();
}
void GameViewBase::Show() {
    if (root) root->SetActive(true);
}
void GameViewBase::Hide() {
    if (root) root->SetActive(false);
}
void GameViewBase::SetLevel(int level) {
    if (levelText)
        levelText->SetText(engine::Tr("common.level", {{"level", std::to_string(level)}}));
}

void ResultViewBase::Init(std::function<void()> callback) {
    callbackClickScreen = std::move(callback);
    Hide();
}
void ResultViewBase::Show() {
    if (root) root->SetActive(true);
}
void ResultViewBase::Hide() {
    if (root) root->SetActive(false);
}
void ResultViewBase::OnClickScreen() {
    if (callbackClickScreen) callbackClickScreen();
}
void ResultViewBase::OnClickOptionButton() {
    if (optionView) optionView->Show();
}
