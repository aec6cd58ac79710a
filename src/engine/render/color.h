#pragma once
// An RGBA colour with float channels, normally in 0..1 (HDR emission may go
// above 1). Authored colours are in display (gamma) space, as artists pick them.
#include <cstdint>
#include <glm/vec4.hpp>
#include <optional>
#include <string_view>

namespace engine {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}
    explicit constexpr Color(const glm::vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

    glm::vec4 ToVec4() const { return {r, g, b, a}; }
    // 8-bit channels, rounded and clamped.
    static Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
    void ToBytes(uint8_t out[4]) const;
    uint32_t ToPackedRgba() const;  // r in the lowest byte (memory order R, G, B, A)
    // "#RGB", "#RRGGBB", "#RRGGBBAA" (leading # optional) or a few names
    // ("white", "black", "red", ...). Empty when the text is no colour.
    static std::optional<Color> Parse(std::string_view text);

    float MaxColorComponent() const;
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static Color Lerp(const Color& a, const Color& b, float t);  // t clamped to 0..1
    static Color LerpUnclamped(const Color& a, const Color& b, float t);

    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
};

// 8-bit RGBA pixel, the storage format of CPU images.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32&) const = default;
    Color ToColor() const { return Color::FromBytes(r, g, b, a); }
    static Color32 From(const Color& c) {
        uint8_t v[4];
        c.ToBytes(v);
        return {v[0], v[1], v[2], v[3]};
    }
};

}  // namespace engine
