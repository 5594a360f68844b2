#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/ProductStats.h"
#include "engine/content/Resources.h"
#include "engine/reflect/TypeInfo.h"

/// One product: the template spawned by its object name, and its reference price.
struct PrefabType
{
    static constexpr const char* kTypeName = "PrefabType";
    std::shared_ptr<engine::Template> prefab;
    int fipePrice = 0;

    static void Reflect(engine::TypeInfo<PrefabType>& type);
};

struct PrefabTypeCategorized
{
    static constexpr const char* kTypeName = "PrefabTypeCategorized";
    std::string category;
    std::vector<PrefabType> Prefabs;

    static void Reflect(engine::TypeInfo<PrefabTypeCategorized>& type);
};

/// The product catalogue (a content file): every template the game spawns by name, by category, with a price.
class PackingPrefabsGame : public engine::Asset
{
  public:
    static constexpr const char* kTypeName = "PackingPrefabsGame";
    std::vector<PrefabTypeCategorized> prefabTypeCategorizeds;

    static void Reflect(engine::TypeInfo<PackingPrefabsGame>& type);
    /// Lets scene files name the catalogue by its content path.
    static void RegisterLoader();

    /// The first template of that object name, in category order then entry order; null when none.
    std::shared_ptr<engine::Template> GetPrefab(const std::string& name) const;
    /// Category and price of the first entry of that name; null when none.
    std::unique_ptr<ProductStats> GetProductStats(const std::string& name) const;

  private:
    const PrefabType* Find(const std::string& name, const PrefabTypeCategorized** category) const;
};
