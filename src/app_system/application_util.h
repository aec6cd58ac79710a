#pragma once
// Which player the game runs in, and handing a web address to the system.
#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/device_kind.h"

namespace app_system {

class ApplicationUtil {
  public:
    ApplicationUtil() = delete;

    static constexpr bool IsiPhone() { return engine::IsIPhoneBuild(); }
    static constexpr bool IsAndroid() { return engine::IsAndroidBuild(); }
    static constexpr bool IsWebGL() { return engine::IsBrowserBuild(); }
    // A web build and the editor: neither exists for device and desktop builds.
    static constexpr bool IsWebBuild() { return IsWebGL(); }
    static constexpr bool IsEditor() { return false; }

    // Hands url to the system to open (browser or app). The address goes to the
    // opener as one argument, never through a shell; only texts that start with
    // a URI scheme ("https:", "mailto:") are passed on. On the desktop the
    // default opener is the engine's (xdg-open); platforms without one install
    // theirs with SetUrlOpener. Returns whether the system accepted it; failures log a
    // warning without the address (it may carry a token).
    static bool OpenURL(const std::string& url);

    // Replaces the opener (the platform layer on phones, or a test). An empty
    // function restores the default.
    using UrlOpener = std::function<bool(const std::string& url)>;
    static void SetUrlOpener(UrlOpener opener);
};

}  // namespace app_system
