#include "autoplay/auto_play_dialogs.h"

#include "autoplay/auto_play_helpers.h"
#include "engine/input/input.h"
#include "ui/dialog_manager.h"

bool AutoPlayDialogs::Step() {
    DialogManager* dialogs = DialogManager::Instance();
    GeneralDialog* dialog = dialogs ? dialogs->Get<GeneralDialog>() : nullptr;
    if (!dialog) return false;
    // Opening: wait. (Once a shown button is clicked the dialog is no longer
    // registered, so a dialog found here has not been answered yet.)
    if (!dialog->IsOpened()) return true;
    // The finger that was steering the game when the dialog opened: lift it
    // first. A press while it is down would be no press at all.
    if (engine::Input::GetMouseButton()) {
        engine::ScriptedPointer::Release();
        return true;
    }
    if (answered.Get() == dialog && ++framesSinceTap < RETAP_FRAMES) return true;
    for (const ButtonContent& content : dialog->buttonContents) {
        engine::Button* button = content.button.Get();
        if (!button || !button->gameObject().ActiveInHierarchy()) continue;
        auto_play::Tap(auto_play::CentreOf(button));
        answered = dialog;
        framesSinceTap = 0;
        break;
    }
    return true;
}
