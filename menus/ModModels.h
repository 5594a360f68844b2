#pragma once
#include <cstdint>
#include <vector>

/// The mod models the game ships and its tests use, written from code (never downloaded).
namespace modmodels
{
/// A small tractor with every node a vehicle mod names: four wheels ("FL|pneu|dianteiro|r=0,35" and so on),
/// centre of mass, collider, driver head, steering, lamps, game config with its three children and hook;
/// three clips, the last one short.
std::vector<std::uint8_t> Vehicle();
/// A grain trailer body (no nodes with agreed names).
std::vector<std::uint8_t> Trailer();
/// A planter body with its hopper and seed tubes.
std::vector<std::uint8_t> Planter();
/// A grid of boxes with about that many triangles (for the import benchmark).
std::vector<std::uint8_t> Dense(int triangles);
} // namespace modmodels
