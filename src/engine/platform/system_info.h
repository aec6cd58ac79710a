#pragma once
// Facts about the device the game runs on, for the developer's overlay.
#include <string>

namespace engine {

class World;

struct SystemInfo {
    std::string graphicsDeviceName;             // the GL renderer; "none" without a GPU
    std::string graphicsDeviceVersion;          // the GL version string
    int windowWidth = 0, windowHeight = 0;      // window size in points (0: no window)
    int drawableWidth = 0, drawableHeight = 0;  // what frames are drawn at, in pixels
    int processorCount = 0;
    std::string buildType;
};

// Asks the graphics device, the window and the processor now.
SystemInfo QuerySystemInfo(const World& world);

}  // namespace engine
