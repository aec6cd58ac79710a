#pragma once
// Tells the player, once per run, what became of a damaged save file: the
// store found save.db damaged, kept it aside and either put the progress back
// or could not (the message names where the damaged file was kept). Shown
// through the dialog service as soon as no other dialog is in the way. Lives
// on the resident root object, which also keeps the store's retries going
// (values waiting for a busy file, the folder's lock while another copy of the
// game holds it).
#include <optional>
#include <string>

#include "app_system/component_singleton.h"
#include "engine/store/save_store.h"

class SaveRecoveryNotice : public app_system::ComponentSingleton<SaveRecoveryNotice> {
  public:
    // Text ids (engine::StringTable). The lost message names where the
    // damaged file is kept: {file}, its name, and {folder}, its folder (the
    // home folder written "~").
    static constexpr const char* CAPTION_RESTORED = "notice.restored.title";
    static constexpr const char* MESSAGE_RESTORED = "notice.restored.message";
    static constexpr const char* CAPTION_LOST = "notice.lost.title";
    static constexpr const char* MESSAGE_LOST = "notice.lost.message";
    static constexpr const char* BUTTON = "dialog.button.ok";
    // Seconds of real time between two retries of the store.
    static constexpr float RETRY_INTERVAL = 0.25f;

    // Whether the notice has been shown in this run.
    bool shown = false;

    // The caption and message for what the store reported.
    static std::string Caption(const engine::SaveStore::Recovery& recovery);
    static std::string Message(const engine::SaveStore::Recovery& recovery);

    void Update() override;

  private:
    bool Show(const engine::SaveStore::Recovery& recovery);

    std::optional<engine::SaveStore::Recovery> waiting;
    float sinceRetry = 0;
};
