#pragma once
#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

/// The trample mask's values and passes, kept in the red channel of an RGBA image over the ground's world
/// rectangle: 0 where no grass grows, 255 for standing grass, down to kFlat where a wheel or a foot pressed
/// it. Pressed grass rises back at kRisePerSecond.
namespace TrampleMask
{
inline constexpr std::uint8_t kNone = 0;
inline constexpr std::uint8_t kFlat = 64;
inline constexpr std::uint8_t kStanding = 255;
inline constexpr float kRisePerSecond = 0.04f; ///< of the full range: flat grass stands again in under 20 s
inline constexpr int kSize = 512;

/// The rise of one frame. carry keeps the fraction of a step that 8 bits cannot hold between frames.
/// Returns whether any texel changed.
bool Fade(engine::Texture& mask, float deltaTime, float& carry);
/// Presses the grass within sizeUV / 2 of a point (at least the texel it falls in); points outside 0..1 press
/// nothing. Returns whether any texel changed.
bool Stamp(engine::Texture& mask, engine::Vector2 uv, float sizeUV);
/// The mask's value at a point (nearest texel), 0..1; 0 outside the image.
float ValueAt(const engine::Texture& mask, engine::Vector2 uv);
} // namespace TrampleMask
