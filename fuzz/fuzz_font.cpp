// Font file bytes through FreeType: the face opens or is refused, and any glyph
// it gives is rasterised, plain and outlined, without a crash.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/log/log.h"
#include "engine/render/font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::LockFilter(engine::LogType::Exception);
    auto font = engine::Font::FromMemory(std::vector<uint8_t>(data, data + size), "fuzz");
    if (!font) return 0;
    // Latin, a combining mark, kana, an emoji and a code point no font has.
    constexpr char32_t CODEPOINTS[] = {U'A', U'g', U'\u0301', U'\u3042', U'\U0001F455', 0x10FFFF};
    for (const int pixelSize : {1, 24, 300}) {
        font->GetMetrics(pixelSize);
        for (const char32_t c : CODEPOINTS) {
            font->HasCharacter(c);
            font->GetGlyph(c, pixelSize);
            font->GetGlyph(c, pixelSize, 3);
            font->Kerning(U'A', c, pixelSize);
        }
    }
    font->Measure("Wash Day\nあ", 18.0f);
    return 0;
}
