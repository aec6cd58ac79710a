#include "app_system/ios_util.h"

namespace app_system {

// No iPhone build exists yet; its platform layer will route this to the
// system-sound service. Everywhere else there is nothing to play.
void IOSUtil::PlaySystemSound(int) {}

}  // namespace app_system
