#pragma once
#include <cstdint>
#include <functional>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine
{
/// The game's random numbers, from one process-wide generator that tests seed or replace.
class Random
{
  public:
    /// A float in [min, max], both ends included.
    static float Range(float min, float max);
    /// A whole number in [min, max); min when max <= min.
    static int Range(int min, int max);
    /// A float in [0, 1], both ends included.
    static float value();
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();

    /// Restarts the built-in generator from a seed (and drops any injected source).
    static void InitState(std::uint32_t seed);
    /// Seeds every random source of the game from one number: this generator and new GUIDs.
    static void SeedAll(std::uint32_t seed);
    /// Replaces the generator; an empty function goes back to the built-in one.
    static void SetSource(std::function<std::uint32_t()> source);

  private:
    static std::uint32_t Next();
};
} // namespace engine
