/*
 * Looks up products by the object name of their template in a catalogue grouped by category. Find
 * does the search for both public getters, which return either the template or a newly made record
 * of category and price.
 */
#include "core/PackingPrefabsGame.h"

void PrefabType::Reflect(engine::TypeInfo<PrefabType>& type)
{
    type.Field("prefab", &PrefabType::prefab).Field("fipePrice", &PrefabType::fipePrice);
}

void PrefabTypeCategorized::Reflect(engine::TypeInfo<PrefabTypeCategorized>& type)
{
    type.Field("category", &PrefabTypeCategorized::category).Field("Prefabs", &PrefabTypeCategorized::Prefabs);
}

void PackingPrefabsGame::Reflect(engine::TypeInfo<PackingPrefabsGame>& type)
{
    type.Field("prefabTypeCategorizeds", &PackingPrefabsGame::prefabTypeCategorizeds);
}

void PackingPrefabsGame::RegisterLoader()
{
    engine::Resources::RegisterLoader<PackingPrefabsGame>(
        [](const std::string& path) -> std::shared_ptr<engine::Asset>
        { return engine::Resources::LoadRecord<PackingPrefabsGame>(path); });
}

// Entries without a template are skipped. The result points into the catalogue's own vectors, so
// it must not be kept across a change to them. The category argument may be null and is written
// only on a match.
const PrefabType* PackingPrefabsGame::Find(const std::string& name, const PrefabTypeCategorized** category) const
{
    // Content is stored in composed form, so byte equality is the culture-aware, case-sensitive match.
    for (const PrefabTypeCategorized& c : prefabTypeCategorizeds)
        for (const PrefabType& p : c.Prefabs)
            if (p.prefab && p.prefab->name() == name)
            {
                if (category)
                    *category = &c;
                return &p;
            }
    return nullptr;
}

std::shared_ptr<engine::Template> PackingPrefabsGame::GetPrefab(const std::string& name) const
{
    const PrefabType* p = Find(name, nullptr);
    return p ? p->prefab : nullptr;
}

std::unique_ptr<ProductStats> PackingPrefabsGame::GetProductStats(const std::string& name) const
{
    const PrefabTypeCategorized* c = nullptr;
    const PrefabType* p = Find(name, &c);
    // On a miss c is still null, so this test must come before c is read.
    if (!p)
        return nullptr;
    auto stats = std::make_unique<ProductStats>();
    stats->category = c->category;
    stats->fipePrice = p->fipePrice;
    return stats;
}
