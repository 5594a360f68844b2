#pragma once
#include <string>
#include <vector>

#include "core/SavedItems.h"
#include "engine/content/RefCodec.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "vehicles/FuelModule.h"
#include "vehicles/ISellable.h"
#include "vehicles/OilModule.h"

class SimpleVehicleController;
class MotoController;

/// A vehicle's identity for the save and the catalogue, its worked hours and ownership, where the farmer
/// gets in, the camera pivot and what shows only while it is driven. While driven it counts worked hours
/// and runs the fuel and oil, and stops the engine when either is spent.
class VehicleStats : public engine::Behaviour, public ISellable, public ISavedVehicle
{
    ENGINE_COMPONENT(VehicleStats, engine::Behaviour)
  public:
    bool isActive = false; ///< driven; the frame work runs only then
    SellableTypes sellableTypes = SellableTypes::Vehicles;
    engine::Ref<FuelModule> fuelModule;
    engine::Ref<OilModule> oilModule;
    std::vector<engine::Ref<engine::Transform>> enterExitPoints;
    std::string prefabName;
    std::string category;
    std::string guid;
    int workedHours = 0;
    float damage = 0.0f;
    bool isOwned = false;
    float tick = 0.0f; ///< seconds toward the next worked hour
    engine::Ref<SimpleVehicleController> vehicle;
    engine::Ref<MotoController> motoController; ///< on the motorcycle, in place of `vehicle`
    engine::Ref<engine::Transform> headCam;
    std::vector<engine::Ref<engine::Renderer>> reflectionRenderes; ///< kept for the content; one environment here
    std::vector<engine::Ref<engine::Transform>> extrasThings;

    static void Reflect(engine::TypeInfo<VehicleStats>& type);

    void ShowExtraThings(bool state);
    void SetActive(bool active) { isActive = active; }

    // ISellable
    SellableTypes GetSellableTypes() const override { return sellableTypes; }
    std::string Guid() const override { return guid; }
    std::string ProductName() const override { return prefabName; }
    float WorkedHours() const override { return static_cast<float>(workedHours); }
    std::string Category() const override { return category; }
    engine::GameObject* SellableObject() const override { return gameObject(); }

    // ISavedVehicle
    void ApplyRecord(const VehicleLoad& record, SpawnReason reason) override;
    void CaptureRecord(VehicleLoad& record) const override;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void FindParts();
    void RunMotorcycle(MotoController& moto);
};
