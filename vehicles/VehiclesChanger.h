#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "vehicles/CarCameraOrbit.h"
#include "vehicles/Gearbox.h"
#include "vehicles/VehicleStats.h"

class MotoController;

/// The map's vehicle registry: the vehicles in registration order (the order the save pairs with its
/// records), the farmer getting in and out, the driving camera switched between them, and the driven
/// vehicle's speed and gear on screen.
///
/// Every driven vehicle's `currentSpeed` is km/h; a controller that needs its speed in m/s for its own
/// physics keeps that in a field of its own, since the exit rule and the display read `currentSpeed`.
class VehiclesChanger : public engine::Behaviour
{
    ENGINE_COMPONENT(VehiclesChanger, engine::Behaviour)
  public:
    static inline engine::Ref<VehiclesChanger> Instance;

    std::vector<engine::Ref<VehicleStats>> vehicles;
    int currentVehicleIndex = 0; ///< index of the vehicle last entered; -1 when it left the list
    engine::Ref<engine::GameObject> characterObject;
    engine::Ref<CarCameraOrbit> carCamera;
    engine::Vector3 _relativeEnterPosition; ///< where the farmer stood, in the vehicle's frame
    bool playerInsideVehicle = false;
    std::string enterExitTag = "EnterExitPoint";
    float enterDistance = 3.0f;                ///< metres, horizontal, to the vehicle's origin
    float maxEnterExitVehicleSpeed = 2.0f;     ///< km/h
    engine::Ref<VehicleStats> _nearestVehicle; ///< the vehicle entered last: the display follows it
    engine::Ref<engine::GameObject> driver;
    engine::Ref<engine::Text> speedLabel;
    engine::Ref<engine::Text> gearLabel;
    engine::PersistentEvent onVehicleEnter;
    engine::PersistentEvent onVehicleExit;
    engine::PersistentEvent onVehicleChanged; ///< never raised
    float tfxd = 0.0f;                        ///< game time of the last display refresh
    bool preventFirstEnterBug = false;

    static constexpr float kDisplaySeconds = 0.1f;
    static constexpr const char* kMovingRefusal = "<color=red>Calma calabreso, quer pular do ve\xEF\xBF\xBD"
                                                  "culo em movimento!</color>\n Pare o ve\xEF\xBF\xBD"
                                                  "culo para descer!";

    static void Reflect(engine::TypeInfo<VehiclesChanger>& type);

    void RegisterVehicle(VehicleStats* v);
    void UnregisterVehicle(VehicleStats* v);
    /// Puts the farmer into v; refused silently beyond enterDistance, while he already sits in a vehicle,
    /// and in the frame in which he got out.
    void EnterVehicle(VehicleStats* v);
    /// Takes the farmer out of the vehicle entered last, back to the spot where he got in.
    void ExitVehicle();
    void PreventFirstEnter() { preventFirstEnterBug = true; }

    /// The gear display: the range's gear name in size 30, "R" before it in reverse, or the gear number
    /// when the vehicle has no gear names.
    static std::string GearLabelText(const Gearbox& gearbox);
    /// km/h as a whole number.
    static std::string SpeedLabelText(float kmh);

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

  private:
    bool ExitPressed() const;
    void RefreshDisplay();
    static float BodySpeedKmh(const SimpleVehicleController& controller);
    /// The speed the exit rule and the display use: the body's, in km/h, for either kind of controller.
    static float DrivenSpeedKmh(const VehicleStats& v);
    void RefreshMotorcycle(const VehicleStats& v, MotoController& moto, float now);

    std::uint64_t enteredFrame_ = ~std::uint64_t{0};
    std::uint64_t exitedFrame_ = ~std::uint64_t{0};
};
