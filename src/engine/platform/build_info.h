#pragma once
// What kind of build this is. Development builds (CMake option
// WASHDAY_DEV_TOOLS, on in the debug and asan presets, off in release) show
// the developer's tools: the frame-rate button and counter.
#include <optional>
#include <string>

namespace engine {

// Whether this is a development build.
bool IsDevelopmentBuild();
// The build type as configured ("Debug", "Release" ...), with the
// sanitizers when they are compiled in.
std::string BuildTypeName();

// Lets a test see the other kind of build while it lives (the real answer is
// fixed when the game is compiled).
class ScopedDevelopmentBuild {
  public:
    explicit ScopedDevelopmentBuild(bool development);
    ~ScopedDevelopmentBuild();
    ScopedDevelopmentBuild(const ScopedDevelopmentBuild&) = delete;
    ScopedDevelopmentBuild& operator=(const ScopedDevelopmentBuild&) = delete;

  private:
    std::optional<bool> previous_;
};

}  // namespace engine
