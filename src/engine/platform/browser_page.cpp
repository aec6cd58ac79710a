#include "engine/platform/browser_page.h"

#include <algorithm>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {

bool InBrowser() {
#if defined(__EMSCRIPTEN__)
    return true;
#else
    return false;
#endif
}

PageArea GameArea() {
    PageArea area;
#if defined(__EMSCRIPTEN__)
    const int w = std::max(1, EM_ASM_INT({ return window.innerWidth | 0; }));
    const int h = std::max(1, EM_ASM_INT({ return window.innerHeight | 0; }));
    area.height = h;
    area.pageWidth = w;
    // Upright: the whole window; sideways: a portrait column in the middle.
    area.width = w <= h ? w : std::max(1, h * 9 / 16);
#endif
    return area;
}

PageInsets SafeInsets() {
    PageInsets insets;
#if defined(__EMSCRIPTEN__)
    // index.html keeps them in Module.washdaySafeInsets (top, right, bottom, left).
    auto side = [](int i) {
        return static_cast<float>(EM_ASM_DOUBLE(
            {
                var insets = Module['washdaySafeInsets'];
                return insets ? +insets[$0] || 0 : 0;
            },
            i));
    };
    insets = {side(0), side(1), side(2), side(3)};
#endif
    return insets;
}

bool HeldSideways() {
#if defined(__EMSCRIPTEN__)
    return EM_ASM_INT({ return Module['washdaySideways'] ? 1 : 0; }) != 0;
#else
    return false;
#endif
}

void TellPageFrameShown() {
#if defined(__EMSCRIPTEN__)
    static bool told = false;
    if (told) return;
    told = true;
    EM_ASM({
        if (Module['washdayFrameShown']) Module['washdayFrameShown']();
    });
#endif
}

}  // namespace engine
