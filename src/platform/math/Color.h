/*
 * Holds a colour as four plain floats and gives it componentwise arithmetic, byte and vec4
 * conversion, blending and named constants. Nothing here clamps a channel, so sums and unclamped
 * blends can leave 0..1. Alpha takes part in every operator just like the other channels.
 */
#pragma once
// Linear RGBA colour with float channels in 0..1.
#include "platform/math/MathTypes.h"

#include <cstdint>

namespace fen {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    // Leaves all four channels at 0, which equals clear; the constructor below defaults alpha to 1
    // instead, so Color(0, 0, 0) equals black.
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    // Each byte / 255.
    static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
    }
    static constexpr Color FromVec4(const glm::vec4& v) { return Color(v.x, v.y, v.z, v.w); }
    constexpr glm::vec4 ToVec4() const { return glm::vec4(r, g, b, a); }

    // t clamped to 0..1.
    static Color Lerp(const Color& from, const Color& to, float t);
    static Color LerpUnclamped(const Color& from, const Color& to, float t);

    constexpr Color operator+(const Color& o) const { return Color(r + o.r, g + o.g, b + o.b, a + o.a); }
    // Alpha is subtracted too: white - red gives (0, 1, 1, 0), a cyan with zero alpha.
    constexpr Color operator-(const Color& o) const { return Color(r - o.r, g - o.g, b - o.b, a - o.a); }
    constexpr Color operator*(const Color& o) const { return Color(r * o.r, g * o.g, b * o.b, a * o.a); }
    constexpr Color operator*(float s) const { return Color(r * s, g * s, b * s, a * s); }
    // Exact float comparison: FromBytes(128, 128, 128) has channels near 0.50196 and so differs
    // from gray.
    constexpr bool operator==(const Color&) const = default;

    // Only declared here because Color is still incomplete inside its own body; the constexpr
    // definitions follow the struct.
    static const Color white;
    static const Color black;
    static const Color clear;
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color yellow;
    static const Color cyan;
    static const Color magenta;
    static const Color gray;
    static const Color grey;
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
// Green and blue are 235 / 255 and 4 / 255, so this is slightly warmer than pure (1, 1, 0).
inline constexpr Color Color::yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};

} // namespace fen
