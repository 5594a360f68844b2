#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/reflect/TypeInfo.h"

/// Three floats of the legacy plant list.
struct PlantPositionData
{
    static constexpr const char* kTypeName = "PlantPositionData";
    float x = 0.0f, y = 0.0f, z = 0.0f;
    engine::Vector3 ToVector3() const { return {x, y, z}; }
    bool operator==(const PlantPositionData&) const = default;
    static void Reflect(engine::TypeInfo<PlantPositionData>& type);
};

/// One plant of the legacy list; the member names are the stream's.
struct PlantData
{
    static constexpr const char* kTypeName = "PlantData";
    std::string plantName;
    std::int32_t curStage = 0;
    bool hasWeed = false;
    bool lastStage = false;
    PlantPositionData plantSize;
    PlantPositionData plantPosition;
    PlantPositionData plantRotation;
    bool operator==(const PlantData&) const = default;
    static void Reflect(engine::TypeInfo<PlantData>& type);
};

/// The legacy list in the binary object-stream form: one generic list of plant objects, each with three
/// position objects, written in the standard record order.
namespace PlantDataStream
{
inline constexpr const char* kLibrary = "Lavoura.Crops";
inline constexpr const char* kListClass = "Lavoura.Crops.PlantDataList";
inline constexpr const char* kPlantClass = "Lavoura.Crops.PlantData";
inline constexpr const char* kPositionClass = "Lavoura.Crops.PlantPositionData";

std::vector<std::uint8_t> Write(const std::vector<PlantData>& plants);
/// The list, or nothing with the reason in error; any stream that is not such a list is refused.
std::optional<std::vector<PlantData>> Read(const std::vector<std::uint8_t>& bytes, std::string& error);
} // namespace PlantDataStream
