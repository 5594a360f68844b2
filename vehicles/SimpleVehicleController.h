#pragma once
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Component.h"
#include "implements/IHitchConnectable.h"
#include "vehicles/DriveTorque.h"
#include "vehicles/Gearbox.h"
#include "vehicles/Wheel.h"

class CarEffects;

/// The arcade driving model of every wheeled machine but the motorcycle: two ranges of four gears with a
/// speed cap each, reverse, cruise control, a torque that falls off toward the cap and depends on slip and
/// slope, a soft start, an engine speed, and parking on support colliders while nobody drives it.
class SimpleVehicleController : public engine::Behaviour, public Gearbox, public IHitchConnectable
{
    ENGINE_COMPONENT(SimpleVehicleController, engine::Behaviour)
  public:
    bool isActive = false; ///< the driven vehicle; a template or scene may start with it set
    bool engineRunning = false;
    std::vector<Wheel> wheels;
    engine::Ref<engine::Transform> HitchFixedPos;
    engine::Ref<engine::Transform> HitchGetPos;
    engine::Ref<engine::Transform> Engate_Fixo;
    engine::Ref<engine::Transform> thirdPoint;
    engine::Ref<engine::GameObject> iconHitch;
    bool hitched = false;
    engine::Ref<CarEffects> carEffects;
    float vehicleMaxPowerHP = 250.0f;
    float engineBrake = 1.0f;
    float maxSteerAngle = 25.0f;
    float torqueFalloff = 0.4f;
    bool hasTurbo = false;
    float turboPressure = 0.0f;
    float turboBuildRate = 1.0f;
    float turboDecayRate = 2.0f;
    bool automatic = false;
    float finalDriveRatio = 3.6f;
    bool is4WD = false;
    float pitchMultiplier = 0.002f;
    float currentSpeed = 0.0f; ///< km/h
    engine::Ref<engine::Rigidbody> rb;
    float inputThrottle = 0.0f;
    float inputSteer = 0.0f;
    float steering = 0.0f;
    float steeringSpeed = 5.0f;
    bool engineStopedNoFuel = false;
    float shiftLerpSpeed = 4.0f;
    bool cruiseControl = false;
    float registeredCruiseSpeed = 0.0f;
    engine::PersistentEvent OnVehicleEnter;
    engine::PersistentEvent OnVehicleExit;
    engine::PersistentEvent onTrailerAttach;
    engine::PersistentEvent onTrailerDetach;
    int wheelMeshFrameSkip = 2;
    int wheelMeshCounter = 0;
    float defaultMass = 0.0f;
    std::vector<float> wheelsRadius;
    std::vector<engine::Vector3> fakeCollidersRadius;
    float vehicleGeneratedPower = 0.0f;
    float throttleTimer = 0.0f;
    float lerpedInput = 0.0f;
    float throttleLerpTime = 5.0f;

    static void Reflect(engine::TypeInfo<SimpleVehicleController>& type);

    void ShiftUp();
    void ShiftDown();
    void TrySwitchGearbox();
    /// Leaves the parking state: wheels take over from the support colliders, the engine runs.
    void StartVehicle();
    /// Takes the parking state: the support colliders take over, the engine stops.
    void StopVehicle();
    /// True while a hand-over between wheels and support colliders runs.
    bool isParkingChanging() const { return parkRun_.running(); }

    // IHitchConnectable
    void OnHitchConnected(HitchModule& module) override;
    void OnHitchDisconnected(HitchModule& module) override;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

  private:
    engine::Routine SupportColliders(bool increase);
    void SetBeeper();
    float MeanDriveWheelRpm() const;
    void UpdateEngineSpeed(float dt);

    engine::RoutineHandle parkRun_;
    std::vector<DriveWheelSample> samples_;
};
