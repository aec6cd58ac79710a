// Label markup laid out with the game's fonts (DejaVu, the Japanese face
// behind it): any markup, sizes, outline and line breaks in any script.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "engine/log/log.h"
#include "engine/render/font.h"
#include "engine/render/text_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::shared_ptr<engine::Font> font = [] {
        engine::Log::LockFilter(engine::LogType::Exception);
        auto read = [](const char* path) {
            std::ifstream in(path, std::ios::binary);
            return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
        };
        auto font = engine::Font::FromMemory(read(WASHDAY_FONT_FILE), "DejaVuSans-Bold");
        if (font) font->AddFallback(read(WASHDAY_FALLBACK_FONT_FILE), "NotoSansCJK-Bold");
        return font;
    }();
    if (!font || size < 4) return 0;
    // The first bytes choose the settings, the rest is the markup.
    engine::TextSettings settings;
    settings.rect = {0, 0, 50.0f + data[0] * 4, 20.0f + data[1] * 2};
    settings.wrap = data[2] & 1;
    settings.shrinkToFit = data[2] & 2;
    settings.alignment = static_cast<engine::TextAnchor>(data[2] % 9);
    settings.outline = data[3] % 8;
    const std::string_view markup(reinterpret_cast<const char*>(data + 4), size - 4);
    const auto runs = engine::RichText::Parse(markup, 8.0f + data[1] % 120, engine::Color::White());
    engine::TextLayout::Build(*font, runs, settings);
    engine::RichText::StripTags(markup);
    return 0;
}
