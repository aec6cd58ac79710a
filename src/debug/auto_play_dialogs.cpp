#include "debug/auto_play_dialogs.h"

#include "debug/auto_play_helpers.h"
#include "ui/dialog_manager.h"

bool AutoPlayDialogs::Step() {
    DialogManager* dialogs = DialogManager::Instance();
    GeneralDialog* dialog = dialogs ? dialogs->Get<GeneralDialog>() : nullptr;
    if (!dialog) return false;
    // Opening, or tapped and about to close: wait.
    if (!dialog->IsOpened() || answered.Get() == dialog) return true;
    for (const ButtonContent& content : dialog->buttonContents) {
        engine::Button* button = content.button.Get();
        if (!button || !button->gameObject().ActiveInHierarchy()) continue;
        auto_play::Tap(auto_play::CentreOf(button));
        answered = dialog;
        break;
    }
    return true;
}
