#pragma once
// A hook for the iPhone's built-in system sounds.

namespace app_system {

class IOSUtil {
  public:
    IOSUtil() = delete;

    // Plays the iPhone system sound with the given id. Android and desktop
    // builds have no such sounds, so it does nothing there.
    static void PlaySystemSound(int n);
};

}  // namespace app_system
