/*
 * Stores a corner and a size and derives the edges from them, so moving x or y shifts the whole
 * rectangle.
 */
#pragma once
#include "engine/math/Vector2.h"

namespace engine
{
/// Axis-aligned rectangle from (x, y) with width and height.
struct Rect
{
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 size() const { return {width, height}; }
    Vector2 position() const { return {x, y}; }
    // The far edges are excluded: with x = 0 and width = 10, 0 is inside and 10 belongs to a
    // neighbour starting there.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    // Strict comparisons mean rectangles that merely share an edge do not overlap.
    bool Overlaps(const Rect& o) const { return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax(); }
    bool operator==(const Rect&) const = default;
};
} // namespace engine
