/*
 * Converts colours between float channels, bytes, packed integers and text, and blends them. Byte
 * output goes through ToByte, so clamping and rounding are the same for arrays and packed values.
 * Parse tries names first unless the text starts with #, then reads hex digits.
 */
#include "engine/render/color.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace engine {

namespace {
uint8_t ToByte(float v) {
    float c = std::clamp(v, 0.0f, 1.0f);
    // Rounds to nearest: 0.5 gives 127.5 and becomes 128. Without the clamp above, HDR values over
    // 1 would not fit a byte.
    return static_cast<uint8_t>(std::lround(c * 255.0f));
}
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Color Color::FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

void Color::ToBytes(uint8_t out[4]) const {
    out[0] = ToByte(r);
    out[1] = ToByte(g);
    out[2] = ToByte(b);
    out[3] = ToByte(a);
}

uint32_t Color::ToPackedRgba() const {
    uint8_t v[4];
    ToBytes(v);
    // Widened before shifting, since a byte promotes to signed int and 255 << 24 overflows it.
    // Opaque red packs to 0xFF0000FF.
    return uint32_t(v[0]) | (uint32_t(v[1]) << 8) | (uint32_t(v[2]) << 16) | (uint32_t(v[3]) << 24);
}

std::optional<Color> Color::Parse(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    } else {
        std::string lower(text);
        // The unsigned char cast matters: tolower is undefined for negative char values.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        struct Named {
            const char* name;
            Color color;
        };
        static const Named NAMES[] = {
            {"white", White()},
            {"black", Black()},
            {"red", Red()},
            {"green", Green()},
            {"blue", Blue()},
            {"yellow", {1, 0.92f, 0.016f, 1}},
            {"orange", {1, 0.5f, 0, 1}},
            {"purple", {0.5f, 0, 0.5f, 1}},
            {"grey", Gray()},
            {"gray", Gray()},
            {"clear", Clear()},
        };
        for (const auto& n : NAMES)
            if (lower == n.name) return n.color;
    }
    // Checked up front because pair and one would turn HexDigit's -1 into a wrong byte. Empty text
    // passes here and is rejected by the length tests.
    for (char c : text)
        if (HexDigit(c) < 0) return std::nullopt;
    auto pair = [&](size_t i) {
        return static_cast<uint8_t>(HexDigit(text[i]) * 16 + HexDigit(text[i + 1]));
    };
    if (text.size() == 3) {
        // Times 17 repeats the digit: 8 becomes 0x88, f becomes 0xFF.
        auto one = [&](size_t i) { return static_cast<uint8_t>(HexDigit(text[i]) * 17); };
        return FromBytes(one(0), one(1), one(2));
    }
    if (text.size() == 6) return FromBytes(pair(0), pair(2), pair(4));
    if (text.size() == 8) return FromBytes(pair(0), pair(2), pair(4), pair(6));
    return std::nullopt;
}

float Color::MaxColorComponent() const {
    return std::max({r, g, b});
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
    return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

Color Color::LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace engine
