/*
 * Drives the motorcycle from smoothed input axes. Update fills the axes from the action set each
 * frame; while on-screen buttons are in use, FixedUpdate fills them instead. FixedUpdate then runs
 * a fixed chain: speed and gear first, since propulsion, steering and lean read them, then forces,
 * grip, the ground ray with the roll, the wheelie and the fall timer. isAirborne and stuntMode are
 * set by the ray late in the chain, so the earlier stages work with the previous step's values.
 * Enabling and disabling the component switches between ridden and parked.
 */
#include "vehicles/MotoController.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "vehicles/MobileController.h"
#include "vehicles/MotoRules.h"

using namespace engine;

void MotoController::Reflect(TypeInfo<MotoController>& type)
{
    type.Field("engineSettings", &MotoController::engineSettings)
        .Field("airTimeSettings", &MotoController::airTimeSettings)
        .Field("motoGeometry", &MotoController::motoGeometry)
        .Field("wheelFrictionSettings", &MotoController::wheelFrictionSettings)
        .Field("steerAngle", &MotoController::steerAngle)
        .Field("steerControls", &MotoController::steerControls)
        .Field("leanCurve", &MotoController::leanCurve)
        .Field("axisAngle", &MotoController::axisAngle)
        .Field("centerOfMassOffset", &MotoController::centerOfMassOffset)
        .Field("groundConformity", &MotoController::groundConformity)
        .Field("inputActions", &MotoController::inputActions)
        .Field("fallSeconds", &MotoController::fallSeconds)
        .Field("headCam", &MotoController::headCam)
        .Field("OnVehicleEnter", &MotoController::OnVehicleEnter)
        .Field("OnVehicleExit", &MotoController::OnVehicleExit)
        .Method("StartVehicle", &MotoController::StartVehicle)
        .Method("StopVehicle", &MotoController::StopVehicle)
        .Method("ResetAfterFall", &MotoController::ResetAfterFall);
}

namespace
{
// Brake that holds the parked motorcycle on its stand.
constexpr float kParkBrake = 2000.0f;

// Rebuilds the rotation from yaw alone, so pitch and roll are dropped: Euler (20, 90, 60) becomes
// (0, 90, 0).
Quaternion HeadingOnly(const Quaternion& q) { return Quaternion::Euler(0.0f, q.eulerAngles().y, 0.0f); }

// Euler angles come back as 0..360; this maps them to -180..180, so a roll of 350 becomes -10 and
// can be added to a lean.
float SignedAngle(float degrees) { return Mathf::DeltaAngle(0.0f, degrees); }
} // namespace

void MotoController::FindParts()
{
    if (!rb)
        rb = GetComponent<Rigidbody>();
    if (Transform* bar = motoGeometry.handlebar.get())
        initialHandlesRotation = bar->localRotation();
}

void MotoController::Awake()
{
    FindParts();
    transform()->SetRotation(HeadingOnly(transform()->rotation()));
    actions_ = InputActionAsset::Load(inputActions);
    if (actions_)
    {
        movement_ = actions_->FindAction("Move");
        wheelieAction_ = actions_->FindAction("Wheelie");
    }
    // OnDisable does the parking after a ride; a component that starts out disabled is put on its
    // stand here.
    if (!enabled())
        Park(true);
}

void MotoController::Start()
{
    FindParts();
    // Until this copy is made the limit is 0, and the "bodySpeed >= currentTopSpeed" tests hold
    // back all forward drive. Later changes to topSpeed do not reach currentTopSpeed by
    // themselves.
    currentTopSpeed = engineSettings.topSpeed;
}

void MotoController::OnEnable()
{
    // Must come before Park, which skips the body's constraints when rb is not yet found.
    FindParts();
    Park(false);
    if (actions_)
        actions_->Enable();
}

void MotoController::OnDisable()
{
    // Cleared so that the next ride does not start with the throttle or steering left over from
    // this one.
    customSteerAxis = customLeanAxis = customAccelerationAxis = rawCustomAccelerationAxis = 0.0f;
    wheelieInput = false;
    Park(true);
}

void MotoController::Park(bool parked)
{
    // On its stand it stays upright and does not roll; ridden, the rider balances it (the roll is set
    // every step) and the brakes are off.
    if (Rigidbody* body = rb.get())
    {
        body->constraints = parked ? RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ
                                   : RigidbodyConstraints::None;
        if (parked)
        {
            Quaternion q = transform()->rotation();
            Vector3 e = q.eulerAngles();
            // Only the roll is removed; the pitch stays, so a motorcycle parked on a slope keeps
            // its slant.
            body->MoveRotation(Quaternion::Euler(e.x, e.y, 0.0f));
            // A wheelie raises the drag to 15 and FixedUpdate no longer runs to lower it, so it is
            // restored here.
            body->angularDrag = 1.0f;
        }
    }
    for (WheelCollider* w :
         {motoGeometry.frontWheel.get(), motoGeometry.secondFrontWheel.get(), motoGeometry.rearWheel.get()})
        if (w)
        {
            w->motorTorque = 0.0f;
            // The wheel brake serves parking only. While riding it stays 0, and slowing down is a
            // force on the body in Propulsion.
            w->brakeTorque = parked ? kParkBrake : 0.0f;
            if (parked)
                w->steerAngle = 0.0f;
        }
}

// -----------------------------------------------------------------------------------------------------
// Input

void MotoController::Update()
{
    if (const auto* buttons = GetComponent<MobileController>(); buttons && buttons->InUse())
        return; // the buttons are read in the physics step
    // Unscaled time keeps the axes moving at the same rate when the time scale changes.
    const float dt = Time::unscaledDeltaTime;
    Vector2 m = movement_ ? movement_->ReadValue<Vector2>() : Vector2{};
    movementDirection = m;
    // The axis accumulates the input and does not copy it: a stick held at 0.5 with sensitivity 2
    // adds 1 per second, so it still reaches full lock, only later than a stick held at 1.
    customSteerAxis = MotoRules::UpdateAxis(customSteerAxis, m.x, steerControls.x, steerControls.y, dt);
    customAccelerationAxis = MotoRules::UpdateAxis(customAccelerationAxis, m.y, 1.0f, 1.0f, dt);
    customLeanAxis = MotoRules::UpdateAxis(customLeanAxis, m.x, steerControls.x, steerControls.y, dt);
    // The raw value shows at once what the rider asks for, so its sign picks drive, brake or
    // coast; the smoothed axis sets how strong the engine torque is.
    rawCustomAccelerationAxis = m.y;
    wheelieInput = wheelieAction_ && wheelieAction_->ReadValue<float>() != 0.0f;
}

// Expects a MobileController on this object: the pointer is not checked here because FixedUpdate
// has just tested it.
void MotoController::ReadButtons(float dt)
{
    const auto* buttons = GetComponent<MobileController>();
    // Doubling makes the axes build up twice as fast as with a full key press. At the default
    // sensitivity of 2 a held button reaches full steer in 0.25 s, a key in 0.5 s; the axis itself
    // is still clamped to -1..1.
    const float steer = 2.0f * buttons->Steer();
    const float throttle = 2.0f * buttons->Throttle();
    customSteerAxis = MotoRules::UpdateAxis(customSteerAxis, steer, steerControls.x, steerControls.y, dt);
    customLeanAxis = MotoRules::UpdateAxis(customLeanAxis, steer, steerControls.x, steerControls.y, dt);
    customAccelerationAxis = MotoRules::UpdateAxis(customAccelerationAxis, throttle, 1.0f, 1.0f, dt);
    rawCustomAccelerationAxis = throttle;
    wheelieInput = buttons->WheelieHeld();
}

// -----------------------------------------------------------------------------------------------------
// Physics step

void MotoController::FixedUpdate()
{
    Rigidbody* body = rb.get();
    if (!body)
        return;
    const float dt = Time::fixedDeltaTime;
    if (const auto* buttons = GetComponent<MobileController>(); buttons && buttons->InUse())
        ReadButtons(dt);
    // Taken once, so that Propulsion and Wheelie work along the same direction although
    // AirAndOrientation turns the body between them.
    const Vector3 forward = transform()->forward();
    SpeedAndGears(dt);
    CentreOfMass();
    Propulsion(forward);
    Steering();
    LeanAndGrip();
    AirAndOrientation();
    Wheelie(forward, dt);
    FallCheck(dt);
}

float MotoController::RearTorque() const
{
    if (rawCustomAccelerationAxis <= 0.0f || !engineSettings.engineRuning || bodySpeed >= currentTopSpeed)
        return 0.0f;
    // The clamp makes the gear an on/off clutch, not a multiplier: torque 120 at half throttle
    // gives 60 in gear 1 as in gear 4, and 0 while currentGear is 0.
    return engineSettings.torque * customAccelerationAxis *
           static_cast<float>(Mathf::Clamp(engineSettings.currentGear, 0, 1));
}

void MotoController::SpeedAndGears(float dt)
{
    bodySpeed = rb->velocity().magnitude();
    if (!changeGear)
    {
        gearChangeTimer_ -= dt;
        // The tolerance absorbs rounding: with 0.05 s steps, 0.15 s counts down to about 0 on the
        // third step, and a tiny remainder must not cost a fourth.
        if (gearChangeTimer_ <= 1e-6f)
            changeGear = true;
    }
    prevGear = currGear;
    MotoRules::GearState g = MotoRules::GearFromSpeed(bodySpeed, engineSettings.numOfGears);
    currGear = g.gear;
    // currGear follows the speed at once, while currentGear stays 0 until the timer runs out.
    // Crossing another boundary during a change restarts the full delay. currGear starts at 0, so
    // the very first step also counts as a change into gear 1.
    if (currGear != prevGear)
    {
        // The clutch is out for a moment at each change, from the step the speed crosses into the gear.
        changeGear = false;
        engineSettings.currentGear = 0;
        gearChangeTimer_ = kGearChangeSeconds;
    }
    if (changeGear)
        engineSettings.currentGear = currGear;
    engineSettings.gearRatio = g.ratio;
}

void MotoController::CentreOfMass()
{
    Vector3 centre;
    if (stuntMode)
    {
        // In a stunt the body turns about the middle of its box, or about its own origin if it has
        // none.
        const auto* box = GetComponent<BoxCollider>();
        centre = box ? box->center : Vector3{};
    }
    else
    {
        // Driving straight ahead moves the centre forward, by 1 at the bottom of a gear down to
        // 0.5 at its top; a ratio of 0.4 gives 0.8. Any steering or a released throttle drops the
        // shift to 0.
        float k =
            rawCustomAccelerationAxis > 0.0f && customSteerAxis == 0.0f ? 1.0f - 0.5f * engineSettings.gearRatio : 0.0f;
        centre = centerOfMassOffset + Vector3{0.0f, 0.0f, k};
    }
    // Changes under about 1 mm are not passed on to the body. appliedCentre_ starts far away at
    // 1e9, so the first step always sets the centre.
    if ((centre - appliedCentre_).sqrMagnitude() > 1e-6f)
    {
        rb->SetCenterOfMass(centre);
        appliedCentre_ = centre;
    }
}

void MotoController::Propulsion(const Vector3& forward)
{
    const bool running = engineSettings.engineRuning;
    if (WheelCollider* rear = motoGeometry.rearWheel.get())
        rear->motorTorque = RearTorque();
    // This push adds to the wheel torque and, unlike it, carries on through a gear change. It
    // follows the position within the gear, not the throttle axis.
    if (rawCustomAccelerationAxis > 0.0f && running && !isAirborne && bodySpeed < currentTopSpeed)
        rb->AddForce(forward * engineSettings.accelerationCurve.Evaluate(engineSettings.gearRatio));
    // Signed speed along the nose. isReversing depends on this alone, so rolling backwards without
    // any throttle sets it too.
    const float along = Vector3::Dot(rb->velocity(), forward);
    isReversing = along < 0.0f;
    if (rawCustomAccelerationAxis < 0.0f && !isAirborne)
    {
        const float push = engineSettings.accelerationCurve.Evaluate(customAccelerationAxis);
        // The same input brakes first and backs up once forward motion has practically ended; the
        // 0.05 margin keeps a slight creep from counting as forward travel.
        if (along > 0.05f)
            rb->AddForce(-forward * push * 2.0f); // braking
        else if (running && bodySpeed < engineSettings.reversingSpeed)
            rb->AddForce(-forward * push * 0.5f); // backing up
    }
}

void MotoController::Steering()
{
    const float speed = rb->velocity().magnitude();
    // The lock narrows with speed: the default curve gives 35 degrees at rest and 21.5 at 12.5
    // m/s, so half steer there turns the wheel 10.75 degrees.
    const float angle = customSteerAxis * steerAngle.Evaluate(speed);
    for (WheelCollider* w : {motoGeometry.frontWheel.get(), motoGeometry.secondFrontWheel.get()})
        if (w)
            w->steerAngle = angle;
    // Rises from 0 at standstill to 1 at 5 m/s.
    pickUpSpeed = Mathf::Clamp01(0.2f * bodySpeed);
    const float barAngle = customSteerAxis * steerAngle.Evaluate(bodySpeed);
    // Applied on top of the stored rest rotation, not the current one, so the turn does not add up
    // from frame to frame.
    if (Transform* bar = motoGeometry.handlebar.get())
        bar->SetLocalRotation(Quaternion::Euler(0.0f, barAngle, -axisAngle * customSteerAxis) * initialHandlesRotation);
    const float heading = transform()->eulerAngles().y * Mathf::Deg2Rad;
    xQuat = std::sin(heading);
    zQuat = std::cos(heading);
    // The drawn wheels follow their physics wheels (spin, steer and spring travel).
    const std::pair<WheelCollider*, Transform*> pairs[] = {
        {motoGeometry.frontWheel.get(), motoGeometry.frontVisual.get()},
        {motoGeometry.secondFrontWheel.get(), motoGeometry.secondFrontVisual.get()},
        {motoGeometry.rearWheel.get(), motoGeometry.rearVisual.get()}};
    for (const auto& [wheel, visual] : pairs)
        if (wheel && visual)
        {
            Vector3 p;
            Quaternion q;
            wheel->GetWorldPose(p, q);
            visual->SetPositionAndRotation(p, q);
        }
}

void MotoController::LeanAndGrip()
{
    turnLeanAmount = MotoRules::TurnLean(bodySpeed, leanCurve.Evaluate(customLeanAxis));
    const std::pair<WheelCollider*, Vector2> wheels[] = {
        {motoGeometry.frontWheel.get(), wheelFrictionSettings.front},
        {motoGeometry.secondFrontWheel.get(), wheelFrictionSettings.front},
        {motoGeometry.rearWheel.get(), wheelFrictionSettings.rear}};
    for (const auto& [wheel, pair] : wheels)
    {
        WheelHit hit;
        // A wheel off the ground gives no grip, so the sideways drift goes on in the air.
        if (!wheel || !wheel->GetGroundHit(hit))
            continue;
        // The tyre bites: most of the sideways slide at the contact is taken away each step.
        const float keep = MotoRules::SidewaysKeep(pair.x, pair.y);
        const Vector3 side = hit.sidewaysDir;
        const float slide = Vector3::Dot(rb->GetPointVelocity(hit.point), side);
        // Without a sprung mass to go by, each wheel is taken to carry half the body.
        const float mass = wheel->sprungMass() > 0.0f ? wheel->sprungMass() : rb->mass * 0.5f;
        // An impulse acts in full at once, so dt is left out. With the default pair keep is 0.5: a
        // slide of 2 m/s on 100 kg gets 100 N·s against it.
        rb->AddForceAtPosition(side * (-(1.0f - keep) * slide * mass), hit.point, ForceMode::Impulse);
    }
}

void MotoController::AirAndOrientation()
{
    Transform* t = transform();
    // The ray starts 1 above the pivot, so the distances below include that 1: airborne means more
    // than 0.5 over the ground, and the default heightThreshold of 3 means 2.
    const Vector3 origin = t->position() + Vector3::up();
    // Its own layer is left out, so the ray finds the ground under the motorcycle.
    unsigned mask = Physics::kDefaultRaycastLayers;
    if (int layer = gameObject()->layer; layer >= 0 && layer < 32)
        mask &= ~(1u << static_cast<unsigned>(layer));
    RayHit hit;
    if (Physics::Raycast(origin, Vector3::down(), hit, 50.0f, LayerMask(mask), QueryTriggerInteraction::Ignore))
    {
        isAirborne = hit.distance > 1.5f;
        if (airTimeSettings.freestyle && hit.distance > airTimeSettings.heightThreshold)
        {
            stuntMode = true;
            rb->AddTorque(t->right() * rawCustomAccelerationAxis * -3.0f * airTimeSettings.airTimeRotationSensitivity,
                          ForceMode::Impulse);
        }
        else
            stuntMode = false;
    }
    else
        isAirborne = true;

    const Vector3 e = t->rotation().eulerAngles();
    if (groundConformity)
        groundZ = SignedAngle(e.z);
    // Without freestyle the roll is set outright. With it, a stunt leaves the rotation to the
    // torque, flight eases the nose level, and on the ground the roll is eased in ten times faster
    // than in flight.
    const float roll = turnLeanAmount + groundZ;
    Quaternion target;
    const float dt = Time::fixedDeltaTime;
    if (!airTimeSettings.freestyle)
        target = Quaternion::Euler(e.x, e.y, roll);
    else if (stuntMode)
        return;
    else if (isAirborne)
        target = Quaternion::Slerp(t->rotation(), Quaternion::Euler(0.0f, e.y, roll),
                                   dt * airTimeSettings.groundSnapSensitivity);
    else
        target = Quaternion::Slerp(t->rotation(), Quaternion::Euler(e.x, e.y, roll),
                                   10.0f * dt * airTimeSettings.groundSnapSensitivity);
    rb->MoveRotation(target);
    // The roll is set, not simulated: no roll rate may build up under it.
    const Vector3 along = target * Vector3::forward();
    Vector3 w = rb->angularVelocity();
    rb->SetAngularVelocity(w - along * Vector3::Dot(w, along));
}

void MotoController::Wheelie(const Vector3& forward, float dt)
{
    WheelCollider* front = motoGeometry.frontWheel.get();
    const float frontSpeed = front ? rb->GetPointVelocity(front->transform()->position()).magnitude() : bodySpeed;
    // Positive while the front speeds up: from 10 to 10.2 m/s in 0.02 s gives 10.
    deceleration = dt > 0.0f ? (frontSpeed - lastVelocity) / dt : 0.0f;
    lastVelocity = frontSpeed;
    lastDeceleration = deceleration;
    if (!isAirborne && wheelieInput && rawCustomAccelerationAxis > 0.0f && engineSettings.engineRuning)
    {
        // Strong drag limits the pitch rate while the lift torque below keeps pushing; the else
        // branch brings back the normal value.
        rb->angularDrag = 15.0f;
        wheeliePower = 150.0f * customAccelerationAxis;
        Quaternion lift = Quaternion::FromToRotation(forward, Vector3{forward.x, 0.6f, forward.z});
        // The vector part of the quaternion is the turning axis scaled by the sine of half the
        // angle. From a level nose the target is about 31 degrees up, so its length is about 0.27,
        // and full throttle gives about 40 rad/s², whatever the mass.
        rb->AddTorque(Vector3{lift.x, lift.y, lift.z} * wheeliePower, ForceMode::Acceleration);
    }
    else
        rb->angularDrag = 1.0f;
}

void MotoController::FallCheck(float dt)
{
    if (!MotoRules::HasFallen(Vector3::Dot(transform()->up(), Vector3::up())))
    {
        // One upright step restarts the count, so only lying down without a break for fallSeconds
        // triggers the reset.
        fallTimer = 0.0f;
        return;
    }
    fallTimer += dt;
    if (fallTimer >= fallSeconds)
        ResetAfterFall();
}

void MotoController::ResetAfterFall()
{
    Rigidbody* body = rb.get();
    if (!body)
        return;
    Log::Info("Motorcycle back on its wheels");
    // Starts a fresh count, so a motorcycle still down on the next step is not lifted again at
    // once.
    fallTimer = 0.0f;
    groundZ = 0.0f;
    customSteerAxis = customLeanAxis = customAccelerationAxis = 0.0f;
    body->SetVelocity(Vector3{});
    body->SetAngularVelocity(Vector3{});
    // Raised by 0.6 to give the wheels room as it turns upright; it then drops onto its springs.
    body->MovePosition(transform()->position() + Vector3{0.0f, 0.6f, 0.0f});
    body->MoveRotation(HeadingOnly(transform()->rotation()));
}
