#include "engine/platform/build_info.h"

#ifndef WASHDAY_DEV_TOOLS
#define WASHDAY_DEV_TOOLS 0
#endif
#ifndef WASHDAY_BUILD_TYPE
#define WASHDAY_BUILD_TYPE ""
#endif

namespace engine {

namespace {
std::optional<bool> testOverride;
}

bool IsDevelopmentBuild() {
    return testOverride.value_or(WASHDAY_DEV_TOOLS != 0);
}

std::string BuildTypeName() {
    std::string name = WASHDAY_BUILD_TYPE;
    if (name.empty()) name = "unspecified";
#if defined(__SANITIZE_ADDRESS__)
    name += " + sanitizers";
#endif
    name += IsDevelopmentBuild() ? ", development" : ", shipping";
    return name;
}

ScopedDevelopmentBuild::ScopedDevelopmentBuild(bool development) : previous_(testOverride) {
    testOverride = development;
}

ScopedDevelopmentBuild::~ScopedDevelopmentBuild() {
    testOverride = previous_;
}

}  // namespace engine
