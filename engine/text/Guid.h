#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace engine
{
/// A new random GUID, lowercase "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" (version 4).
std::string NewGuid();
/// Makes NewGuid return what the source gives (tests); ResetGuidSource goes back to random ones.
void SetGuidSource(std::function<std::string()> source);
void ResetGuidSource();
/// Restarts the GUID generator from a seed, for repeatable runs (and drops any injected source).
void SeedGuids(std::uint64_t seed);
} // namespace engine
