#pragma once
// The real game booted to "Title", with the resident dialog and overlay
// services, and helpers to find and tap what they show.
#include "engine/ui/rect_transform.h"
#include "support/game_fixture.h"
#include "ui/dialog_manager.h"
#include "ui/overlay_group.h"

class ScreenFixture : public GameFixture {
  protected:
    DialogManager* dialogs = nullptr;
    OverlayGroup* overlays = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        Boot("Title");
        Step();
        dialogs = DialogManager::Instance();
        overlays = OverlayGroup::Instance();
        ASSERT_NE(dialogs, nullptr);
        ASSERT_NE(overlays, nullptr);
    }
    static glm::vec2 CentreOf(engine::GameObject& object) {
        engine::Rect r = object.GetComponent<engine::RectTransform>()->GetScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void TapOn(engine::GameObject& object) { Tap(CentreOf(object)); }
    static engine::Button* ButtonOf(GeneralDialog* dialog, ButtonType type) {
        return dialog->GetButtonContent(type).button.Get();
    }
    static std::string TextOf(engine::Button* button) {
        return button->gameObject().GetComponentInChildren<engine::Label>()->GetText();
    }
    // Long enough for the pop-in or pop-out of a dialog to play.
    void WaitForAnimation() { StepSeconds(0.5f); }
};
