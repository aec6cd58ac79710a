#include "core/saving_off_notice.h"

#include "core/records/save_failure.h"
#include "engine/assets/string_table.h"
#include "ui/dialog_manager.h"

void SavingOffNotice::Notify() {
    if (SavingOffNotice* notice = Instance()) notice->Show();
}

void SavingOffNotice::Awake() {
    if (!ClaimInstance()) return;
    template_::SetSaveFailureListener(&SavingOffNotice::Notify);
}

void SavingOffNotice::OnDestroy() {
    if (Instance() == this) template_::SetSaveFailureListener({});
    ComponentSingleton::OnDestroy();
}

void SavingOffNotice::Show() {
    if (shown) return;
    DialogManager* dialogs = DialogManager::Instance();
    if (!dialogs) return;
    GeneralDialog* dialog = dialogs->Show<GeneralDialog>(engine::Tr(CAPTION), engine::Tr(MESSAGE),
                                                         {}, {DialogManager::ButtonType::YES});
    if (!dialog) return;
    dialog->SetButtonText(DialogManager::ButtonType::YES, engine::Tr(BUTTON));
    shown = true;
}
