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
    // Upright: the whole window; sideways: a portrait column in the middle.
    area.width = w <= h ? w : std::max(1, h * 9 / 16);
#endif
    return area;
}

}  // namespace engine
