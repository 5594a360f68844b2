#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Vector3.h"
#include "engine/reflect/TypeInfo.h"

namespace engine
{
class Mesh;
class Material;
} // namespace engine

/// One field plant; the field names are the crop file's.
struct CultureData
{
    static constexpr const char* kTypeName = "CultureData";
    std::string name;
    engine::Vector3 pos;
    engine::Vector3 rot{270.0f, 0.0f, 0.0f};
    std::int32_t curStage = 0;
    bool haveWeed = false;

    bool operator==(const CultureData&) const = default;
    static void Reflect(engine::TypeInfo<CultureData>& type);
};

/// What a removal took: the last plant's crop and how many positions the query found.
struct CultureHarvestData
{
    std::string cultureName;
    std::int32_t amount = 0;
};

/// A drawing template: the crop mesh (sub-meshes crop, weeds, corn stalk, other stalks) and its material.
struct Culture
{
    static constexpr const char* kTypeName = "Culture";
    std::string name;
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<engine::Material> material;

    static void Reflect(engine::TypeInfo<Culture>& type);
};

/// A field the map sows when it starts without a crop file: a grid of one crop and stage.
struct DefaultField
{
    static constexpr const char* kTypeName = "DefaultField";
    std::string cultureName = "Soja";
    std::int32_t curStage = 7;
    engine::Vector3 from;   ///< one corner (x, z); y is the height used where no ground is hit
    engine::Vector3 to;     ///< the opposite corner
    float spacing = 0.7f;   ///< metres between plants along both axes
    float weedShare = 0.0f; ///< the share of plants sown with weeds, spread evenly by grid position

    static void Reflect(engine::TypeInfo<DefaultField>& type);
};
