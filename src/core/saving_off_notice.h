#pragma once
// Tells the player, once per run, that progress can't be saved on this
// device: the first failed save shows a dialog through the dialog service
// (the game goes on in memory). Lives on the resident root object; while it
// exists it is the records' save-failure listener.
#include <string>

#include "app_system/component_singleton.h"

class SavingOffNotice : public app_system::ComponentSingleton<SavingOffNotice> {
  public:
    // Text ids (engine::StringTable): "Saving is off", "Progress can't be
    // saved on this device. ...", "OK" in English.
    static constexpr const char* CAPTION = "notice.saving_off.title";
    static constexpr const char* MESSAGE = "notice.saving_off.message";
    static constexpr const char* BUTTON = "dialog.button.ok";

    // Whether the notice has been shown in this run.
    bool shown = false;

    // The entry point for "a save failed": shows the notice unless it has
    // been shown already (or no dialog can be shown now; then the next
    // failure tries again).
    static void Notify();

    void Awake() override;
    void OnDestroy() override;

  private:
    void Show();
};
