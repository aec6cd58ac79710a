#include "core/save_recovery_notice.h"

#include <cstdlib>

#include "engine/assets/string_table.h"
#include "engine/time/time.h"
#include "ui/dialog_manager.h"

using Outcome = engine::SaveStore::RecoveryOutcome;

std::string SaveRecoveryNotice::Caption(const engine::SaveStore::Recovery& recovery) {
    return engine::Tr(recovery.outcome == Outcome::Restored ? CAPTION_RESTORED : CAPTION_LOST);
}

std::string SaveRecoveryNotice::Message(const engine::SaveStore::Recovery& recovery) {
    if (recovery.outcome == Outcome::Restored) return engine::Tr(MESSAGE_RESTORED);
    std::string folder = recovery.keptAs.parent_path().string();
    const char* home = std::getenv("HOME");
    const std::string prefix = home && *home ? std::string(home) + "/" : std::string();
    if (!prefix.empty() && folder.starts_with(prefix)) folder = "~/" + folder.substr(prefix.size());
    return engine::Tr(MESSAGE_LOST,
                      {{"file", recovery.keptAs.filename().string()}, {"folder", folder}});
}

void SaveRecoveryNotice::Update() {
    engine::SaveStore& store = engine::SaveStore::Default();
    sinceRetry += engine::Time::UnscaledDeltaTime();
    if (sinceRetry >= RETRY_INTERVAL) {
        sinceRetry = 0;
        store.Retry();
    }
    if (shown) return;
    if (!waiting) waiting = store.TakeRecovery();
    if (waiting && Show(*waiting)) {
        shown = true;
        waiting.reset();
    }
}

bool SaveRecoveryNotice::Show(const engine::SaveStore::Recovery& recovery) {
    DialogManager* dialogs = DialogManager::Instance();
    if (!dialogs) return false;
    GeneralDialog* dialog = dialogs->Show<GeneralDialog>(Caption(recovery), Message(recovery), {},
                                                         {DialogManager::ButtonType::YES});
    if (!dialog) return false;  // another dialog is open: next frame
    dialog->SetButtonText(DialogManager::ButtonType::YES, engine::Tr(BUTTON));
    return true;
}
