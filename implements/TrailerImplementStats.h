#pragma once
#include <memory>
#include <string>

#include "core/SavedItems.h"
#include "core/SeedType.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "vehicles/ISellable.h"

/// The record, load and resale face of every trailer and implement: saved as a TrailerLoad, read by a resale
/// point as ISellable, its load changed by the machines that pour into it or out of it.
class TrailerImplementStats : public engine::Behaviour, public ISellable, public ISavedImplement
{
    ENGINE_COMPONENT(TrailerImplementStats, engine::Behaviour)
  public:
    SellableTypes sellableTypes = SellableTypes::Implement;
    engine::Vector3 position; ///< where it was bought
    engine::Vector3 rotation; ///< Euler degrees
    float maxCapacity = 5000.0f;
    std::shared_ptr<SeedType> seedType = std::make_shared<SeedType>(); ///< shared with the saved record
    float damage = 0.0f;
    int workedHours = 0;
    std::string prefabName;
    std::string category;
    bool isOwned = false;
    std::string guid;
    float massScale = 1.0f;
    float connectedMassScale = 1.0f;

    static void Reflect(engine::TypeInfo<TrailerImplementStats>& type);

    // ISellable
    SellableTypes GetSellableTypes() const override { return sellableTypes; }
    std::string Guid() const override { return guid; }
    std::string ProductName() const override { return prefabName; }
    float WorkedHours() const override { return static_cast<float>(workedHours); }
    std::string Category() const override { return category; }
    engine::GameObject* SellableObject() const override { return gameObject(); }

    // ISavedImplement
    void ApplyRecord(const TrailerLoad& record, SpawnReason reason) override;
    void CaptureRecord(TrailerLoad& record) const override;
};
