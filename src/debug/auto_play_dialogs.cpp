#include "debug/auto_play_dialogs.h"

#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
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
        const engine::Rect r =
            button->gameObject().GetComponent<engine::RectTransform>()->GetScreenRect();
        const glm::vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
        engine::ScriptedPointer::Press(centre);
        engine::ScriptedPointer::Release(centre);
        answered = dialog;
        break;
    }
    return true;
}
