/*
 * Holds colours in two forms, floats for arithmetic and bytes for texels, with conversions between
 * them. The float operators don't clamp, so sums and products may leave 0..1 until FromColor
 * clamps them.
 */
#pragma once
#include <cstdint>

#include "engine/math/Mathf.h"

namespace engine
{
struct Rgba8;

/// Four floats 0..1, linear.
struct Color
{
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // The green and blue values are 235/255 and 4/255, so conversion to bytes gives exactly 255,
    // 235, 4.
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    static Color Lerp(const Color& x, const Color& y, float t)
    {
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // Alpha is scaled along with the colour, so halving an opaque colour also makes its alpha 0.5.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr bool operator==(const Color&) const = default;
    // The weights add up to 1, so white gives 1; alpha has no part in it.
    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

/// Four 8-bit channels R, G, B, A: raw texels of index maps and splat maps.
struct Rgba8
{
    std::uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr Rgba8() = default;
    constexpr Rgba8(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_)
    {
    }
    constexpr bool operator==(const Rgba8&) const = default;
    /// Rounds each channel of a 0..1 colour to the nearest code.
    static Rgba8 FromColor(const Color& c)
    {
        // Adding 0.5 before the truncating cast rounds to nearest: 0.5 becomes 128.0 and gives
        // 128, while 1 becomes 255.5 and still fits as 255.
        auto q = [](float v) { return static_cast<std::uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
        return {q(c.r), q(c.g), q(c.b), q(c.a)};
    }
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};
} // namespace engine
