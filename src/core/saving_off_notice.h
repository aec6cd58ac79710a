#pragma once
// Tells the player, once per run, that progress can't be saved on this
// device: the first failed save shows a dialog through the dialog service
// (the game goes on in memory). Lives on the resident root object; while it
// exists it is the records' save-failure listener.
#include <string>

#include "app_system/component_singleton.h"

class SavingOffNotice : public app_system::ComponentSingleton<SavingOffNotice> {
  public:
    static constexpr const char* CAPTION = "Saving is off";
    static constexpr const char* MESSAGE =
        "Progress can't be saved on this device. You can keep playing, but the levels you reach "
        "now won't be kept.";
    static constexpr const char* BUTTON = "OK";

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
