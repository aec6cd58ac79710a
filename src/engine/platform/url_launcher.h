#pragma once
// Handing a web address to the desktop's own opener.
#include <string>

namespace engine {

// In a browser: opens `url` (https only) in a new tab.
// Elsewhere: starts the desktop's opener ("open" on macOS, "xdg-open" on Linux) with
// `url` as its one argument, never through a shell, and does not wait for it.
// False where the platform has no such opener or it would not start; the
// warning names the opener, never the address (it may carry a token).
bool LaunchUrlOpener(const std::string& url);

}  // namespace engine
