#pragma once
#include <optional>
#include <string>
#include <utility>

#include "engine/math/Vector2.h"

/// The stage table of the field crops: ranges per crop, atlas cells, sizes, yields and quality bases.
namespace CultureStages
{
inline constexpr int kCornStalk = 16;
inline constexpr int kOtherStalk = 17;

/// (first, last) stage of a crop by its exact name; any other name (0, 0).
std::pair<int, int> GetCultureStageRange(const std::string& name);
const std::string& GetCultureNameByStage(int stage);
engine::Vector2 GetMaterialStageOffset(int stage);
float GetCultureSizeBStage(int stage);
float GET_AMOUNT_BY_STAGE(int stage);
/// The quality a stage's grain eases toward; none outside 0..15.
std::optional<float> QualityBase(int stage);
/// The stalk a cut plant becomes.
inline int StalkStageOf(const std::string& name) { return name == "Milho" ? kCornStalk : kOtherStalk; }
/// The stage after a midnight: a sown plant takes its first stage, a growing one climbs on days divisible by 4.
int GrowStage(const std::string& name, int stage, int currentDay);
/// Ordinal comparison ignoring case, as tank crops are matched.
bool SameCrop(const std::string& a, const std::string& b);
} // namespace CultureStages
