#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/TypeInfo.h"

/// The load of any product container: planter, combine tank, trailer, silo entry, seed bag, store line.
struct SeedType
{
    static constexpr const char* kTypeName = "SeedType";
    std::optional<std::string> seedName; ///< "Milho", "Soja", "Silage_Milho"...; null when empty
    float seedStock = 0.0f;              ///< kilograms
    float grainQuality = 0.0f;           ///< 0..100

    static void Reflect(engine::TypeInfo<SeedType>& type);
};

/// A silo's contents: one entry per product held. Shared between the silo and its saved record.
using SeedTypeList = std::vector<std::shared_ptr<SeedType>>;

/// Sowing grid of the planter; saved as its number.
enum class PlanterType
{
    NoRowCrop = 0,
    SimpleRowCrop = 1,
    RowCrop = 2
};
