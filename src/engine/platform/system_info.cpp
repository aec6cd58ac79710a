#include "engine/platform/system_info.h"

#include <SDL.h>

#include "engine/core/world.h"
#include "engine/platform/build_info.h"
#include "engine/render/gl_device.h"

namespace engine {

SystemInfo QuerySystemInfo(const World& world) {
    SystemInfo info;
    if (const GlDevice* device = GlDevice::Current()) {
        info.graphicsDeviceName = device->RendererString();
        info.graphicsDeviceVersion = device->VersionString();
    } else {
        info.graphicsDeviceName = "none (headless)";
        info.graphicsDeviceVersion = "none";
    }
    if (SDL_Window* window = SDL_GL_GetCurrentWindow())
        SDL_GetWindowSize(window, &info.windowWidth, &info.windowHeight);
    info.drawableWidth = world.screen.width;
    info.drawableHeight = world.screen.height;
    info.processorCount = SDL_GetCPUCount();
    info.buildType = BuildTypeName();
    return info;
}

}  // namespace engine
