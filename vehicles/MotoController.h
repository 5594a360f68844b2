#pragma once
#include <memory>
#include <string>

#include "engine/input/InputActions.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Component.h"
#include "vehicles/MotoSettings.h"

/// The motorcycle: pushes a rigid body on two sprung wheels, steers and leans it, picks its gear from the
/// speed, and handles flight, stunts and wheelies. Enabled only while the farmer rides it; parked, it
/// stands upright on its stand. Input comes from its own action set ("Move", "Wheelie") or, while they are
/// on screen, from the buttons of a MobileController on the same object.
///
/// `currentSpeed` is km/h (the registry writes it every 0.1 s and refuses the exit by it); the gears use
/// the body's speed in m/s, kept in `bodySpeed`.
class MotoController : public engine::Behaviour
{
    ENGINE_COMPONENT(MotoController, engine::Behaviour)
  public:
    EngineSettings engineSettings;
    AirTimeSettings airTimeSettings;
    MotoGeometry motoGeometry;
    WheelFrictionSettings wheelFrictionSettings;
    engine::AnimationCurve steerAngle = engine::AnimationCurve::Linear(0.0f, 35.0f, 25.0f, 8.0f); ///< by m/s
    engine::Vector2 steerControls{2.0f, 3.0f}; ///< sensitivity, return rate
    engine::AnimationCurve leanCurve = engine::AnimationCurve::Linear(-1.0f, -30.0f, 1.0f, 30.0f);
    float axisAngle = 20.0f; ///< steering-axis tilt, degrees
    engine::Vector3 centerOfMassOffset;
    bool groundConformity = false;
    std::string inputActions = "input/MotoInputActions";
    float fallSeconds = 1.5f; ///< lying this long puts it back on its wheels

    bool isReversing = false;
    bool isAirborne = false;
    bool stuntMode = false;
    engine::Ref<engine::Rigidbody> rb;
    float xQuat = 0.0f;
    float zQuat = 0.0f;
    float turnLeanAmount = 0.0f;
    float customSteerAxis = 0.0f;
    float customLeanAxis = 0.0f;
    float customAccelerationAxis = 0.0f;
    float rawCustomAccelerationAxis = 0.0f;
    float currentTopSpeed = 0.0f;
    float pickUpSpeed = 0.0f;
    engine::Quaternion initialHandlesRotation;
    float groundZ = 0.0f;
    float lastVelocity = 0.0f;
    float deceleration = 0.0f;
    float lastDeceleration = 0.0f;
    int currGear = 0;
    int prevGear = 0;
    bool changeGear = true;
    bool wheelieInput = false;
    float wheeliePower = 0.0f;
    engine::Vector2 movementDirection;
    engine::Ref<engine::Transform> headCam;
    engine::PersistentEvent OnVehicleEnter;
    engine::PersistentEvent OnVehicleExit;
    float currentSpeed = 0.0f; ///< km/h
    float bodySpeed = 0.0f;    ///< m/s, for the gears
    float fallTimer = 0.0f;

    static constexpr float kGearChangeSeconds = 0.15f;

    static void Reflect(engine::TypeInfo<MotoController>& type);

    void StartVehicle() { engineSettings.engineRuning = true; }
    void StopVehicle() { engineSettings.engineRuning = false; }
    /// Puts it back on its wheels, upright, where it lies.
    void ResetAfterFall();
    /// Rear-wheel torque this step (none during a gear change or without the engine).
    float RearTorque() const;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

  private:
    void FindParts();
    void ReadButtons(float dt);
    void SpeedAndGears(float dt);
    void CentreOfMass();
    void Propulsion(const engine::Vector3& forward);
    void Steering();
    void LeanAndGrip();
    void AirAndOrientation();
    void Wheelie(const engine::Vector3& forward, float dt);
    void FallCheck(float dt);
    void Park(bool parked);

    std::shared_ptr<engine::InputActionAsset> actions_;
    engine::InputAction* movement_ = nullptr;
    engine::InputAction* wheelieAction_ = nullptr;
    float gearChangeTimer_ = 0.0f;
    engine::Vector3 appliedCentre_{1e9f, 0.0f, 0.0f};
};
