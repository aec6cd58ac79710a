// A picture's ".slice" border text: read as four insets or refused. The insets
// it takes are numbers a sliced image can be cut by.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/ui/sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto border = engine::SpriteBorder::Parse(text);
    if (!border) return 0;
    for (const float side : {border->left, border->bottom, border->right, border->top})
        if (!std::isfinite(side) || side < 0) std::abort();
    return 0;
}
