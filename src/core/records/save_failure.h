#pragma once
// Who hears that a record could not be written, beyond the error in the log.
// The game sets one listener at boot (the saving-off notice tells the player);
// without one a failed save is only logged. Main thread only.
#include <functional>

namespace template_ {

void SetSaveFailureListener(std::function<void()> listener);
// Called by FileStorageObject::Save when the store refused the write.
void ReportSaveFailure();

}  // namespace template_
