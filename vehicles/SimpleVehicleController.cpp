/*
 * Drives a vehicle from the player's input and swaps it between driven and parked. Update turns
 * input into eased throttle, steering and gear changes; FixedUpdate turns those into wheel torque,
 * braking and engine speed. Both do nothing unless isActive is set. The enter and exit events call
 * StartVehicle and StopVehicle, which start SupportColliders to move the weight between wheel
 * colliders and plain support colliders. Full wheel sizes and the mass are recorded in Start,
 * before either state can change them, and later swaps return to those records.
 */
#include "vehicles/SimpleVehicleController.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toast.h"
#include "implements/CutterPlatform.h"
#include "implements/Harvest.h"
#include "implements/HitchModule.h"
#include "vehicles/CarEffects.h"
#include "vehicles/InputVehicles.h"

using namespace engine;

void SimpleVehicleController::Reflect(TypeInfo<SimpleVehicleController>& type)
{
    type.Field("isActive", &SimpleVehicleController::isActive)
        .Field("engineRunning", &SimpleVehicleController::engineRunning)
        .Field("wheels", &SimpleVehicleController::wheels)
        .Field("HitchFixedPos", &SimpleVehicleController::HitchFixedPos)
        .Field("HitchGetPos", &SimpleVehicleController::HitchGetPos)
        .Field("Engate_Fixo", &SimpleVehicleController::Engate_Fixo)
        .Field("thirdPoint", &SimpleVehicleController::thirdPoint)
        .Field("iconHitch", &SimpleVehicleController::iconHitch)
        .Field("hitched", &SimpleVehicleController::hitched)
        .Field("vehicleMaxPowerHP", &SimpleVehicleController::vehicleMaxPowerHP)
        .Field("engineBrake", &SimpleVehicleController::engineBrake)
        .Field("maxSteerAngle", &SimpleVehicleController::maxSteerAngle)
        .Field("torqueFalloff", &SimpleVehicleController::torqueFalloff)
        .Field("hasTurbo", &SimpleVehicleController::hasTurbo)
        .Field("turboBuildRate", &SimpleVehicleController::turboBuildRate)
        .Field("turboDecayRate", &SimpleVehicleController::turboDecayRate)
        .Field("automatic", &SimpleVehicleController::automatic)
        .Field("gearNamesLow", &SimpleVehicleController::gearNamesLow)
        .Field("gearNamesHigh", &SimpleVehicleController::gearNamesHigh)
        .Field("gearRatiosLow", &SimpleVehicleController::gearRatiosLow)
        .Field("gearSpeedsLow", &SimpleVehicleController::gearSpeedsLow)
        .Field("gearRatiosHigh", &SimpleVehicleController::gearRatiosHigh)
        .Field("gearSpeedsHigh", &SimpleVehicleController::gearSpeedsHigh)
        .Field("currentGear", &SimpleVehicleController::currentGear)
        .Field("finalDriveRatio", &SimpleVehicleController::finalDriveRatio)
        .Field("isLowGear", &SimpleVehicleController::isLowGear)
        .Field("idleRPM", &SimpleVehicleController::idleRPM)
        .Field("maxRPM", &SimpleVehicleController::maxRPM)
        .Field("pitchMultiplier", &SimpleVehicleController::pitchMultiplier)
        .Field("steeringSpeed", &SimpleVehicleController::steeringSpeed)
        .Field("shiftLerpSpeed", &SimpleVehicleController::shiftLerpSpeed)
        .Field("OnVehicleEnter", &SimpleVehicleController::OnVehicleEnter)
        .Field("OnVehicleExit", &SimpleVehicleController::OnVehicleExit)
        .Field("onTrailerAttach", &SimpleVehicleController::onTrailerAttach)
        .Field("onTrailerDetach", &SimpleVehicleController::onTrailerDetach)
        .Field("wheelMeshFrameSkip", &SimpleVehicleController::wheelMeshFrameSkip)
        .Field("throttleLerpTime", &SimpleVehicleController::throttleLerpTime)
        .Field("isReverse", &SimpleVehicleController::isReverse)
        .Method("ShiftUp", &SimpleVehicleController::ShiftUp)
        .Method("ShiftDown", &SimpleVehicleController::ShiftDown)
        .Method("TrySwitchGearbox", &SimpleVehicleController::TrySwitchGearbox)
        .Method("StartVehicle", &SimpleVehicleController::StartVehicle)
        .Method("StopVehicle", &SimpleVehicleController::StopVehicle);
}

void SimpleVehicleController::Awake() { rb = GetComponent<Rigidbody>(); }

void SimpleVehicleController::Start()
{
    // Added before the Invoke at the end of this method, which would otherwise not reach
    // StartVehicle.
    OnVehicleEnter.AddListener([this](const Variant&) { StartVehicle(); });
    OnVehicleExit.AddListener([this](const Variant&) { StopVehicle(); });
    carEffects = GetComponent<CarEffects>();
    // StopVehicle lowers the mass, so the full value is kept here for StartVehicle to put back.
    if (Rigidbody* body = rb.get())
        defaultMass = body->mass;
    wheelsRadius.assign(wheels.size(), 0.0f);
    fakeCollidersRadius.assign(wheels.size(), Vector3::one());
    samples_.assign(wheels.size(), DriveWheelSample{});
    // Stays true only if there is at least one wheel and every wheel is a drive wheel.
    is4WD = !wheels.empty();
    for (std::size_t i = 0; i < wheels.size(); ++i)
    {
        Wheel& w = wheels[i];
        if (WheelCollider* c = w.collider.get())
        {
            // The vehicle begins parked: wheel colliders off, support colliders solid.
            c->SetEnabled(false);
            c->brakeTorque = static_cast<float>(w.brakeForce);
            wheelsRadius[i] = c->radius;
        }
        if (Collider* f = w.fakeCollider.get())
        {
            f->isTrigger = false;
            fakeCollidersRadius[i] = f->transform()->localScale();
        }
        is4WD = is4WD && w.isDrive;
    }
    RefreshGearName();
    // A scene may start with this vehicle driven (the test drives); it starts as an entered vehicle would.
    if (isActive)
        OnVehicleEnter.Invoke();
}

void SimpleVehicleController::Update()
{
    if (!isActive)
        return;
    InputVehicles* hub = InputVehicles::Instance.get();
    const float hubThrottle = hub ? hub->throttle : 0.0f;
    const float hubSteering = hub ? hub->steering : 0.0f;

    // Switching on stores the present speed as the one to hold; switching off leaves the stored
    // value unused.
    if (hub && hub->cruise)
    {
        cruiseControl = !cruiseControl;
        if (TouchButton* b = hub->cruiseButton.get())
            if (auto* image = b->GetComponent<Image>())
                image->color = cruiseControl ? Color(0, 1, 0, 1) : Color::white();
        if (cruiseControl)
            registeredCruiseSpeed = currentSpeed;
    }
    if (hub && hub->shiftUp)
        ShiftUp();
    if (hub && hub->shiftDown)
        ShiftDown();
    if (hub && hub->gearBox)
        TrySwitchGearbox();

    const float dt = Time::deltaTime;
    if (engineRunning)
    {
        const float throttle = cruiseControl
                                   ? DriveTorque::CruiseThrottle(inputThrottle, registeredCruiseSpeed, currentSpeed)
                                   : hubThrottle;
        // A shift cuts the throttle at once, while other changes are eased: a 0.02 s frame covers
        // 4% of the gap to the wanted value. The clamp keeps a long frame from overshooting.
        if (isShifting)
            inputThrottle = 0.0f;
        else
            inputThrottle += (throttle - inputThrottle) * Mathf::Clamp01(2.0f * dt);
        RefreshGearName();
    }
    // Moves at a fixed rate, not by a share of the gap, and also works with the engine off.
    // FixedUpdate steers with the inputSteer copy.
    steering = Mathf::MoveTowards(steering, hubSteering, steeringSpeed * dt);
    inputSteer = steering;

    // A skip of 3 places the wheel meshes on every third frame; zero or a negative value counts as
    // 1, so every frame.
    if (++wheelMeshCounter >= std::max(1, wheelMeshFrameSkip))
    {
        for (const Wheel& w : wheels)
            w.PlaceVisual();
        wheelMeshCounter = 0;
    }
}

// One physics step, in a fixed order: measure speed, hold it to the gear's cap, sample the wheels,
// compute the power, hand out torque and brakes, then update the engine speed from the result.
void SimpleVehicleController::FixedUpdate()
{
    if (!isActive)
        return;
    Rigidbody* body = rb.get();
    const float dt = Time::fixedDeltaTime;
    // The driven vehicle keeps its own speed current, so the cap, cruise control and the fuel use never
    // work on a stale value.
    if (body)
        currentSpeed = body->velocity().magnitude() * 3.6f;

    const float cap = CurrentCap();
    // Holds the vehicle to its gear under throttle: at 36 km/h with a cap of 30, the velocity
    // keeps its direction and is cut to 8.33 m/s. Reverse is exempt, and so is rolling with the
    // throttle released. The torque below still works with the speed measured before the cut.
    if (inputThrottle > 0.01f && body && currentSpeed > cap && !isReverse)
    {
        Vector3 v = body->velocity();
        float len = v.magnitude();
        body->SetVelocity(len > 1e-5f ? v / len * (cap / 3.6f) : Vector3{});
    }

    // The wheel list is public and may have changed length since Start.
    samples_.resize(wheels.size());
    for (std::size_t i = 0; i < wheels.size(); ++i)
    {
        Wheel& w = wheels[i];
        DriveWheelSample& s = samples_[i];
        WheelCollider* c = w.collider.get();
        WheelHit hit;
        s.isDrive = w.isDrive;
        s.grounded = c && c->isGrounded();
        s.hasGroundHit = c && c->GetGroundHit(hit);
        s.forwardSlip = s.hasGroundHit ? hit.forwardSlip : 0.0f;
        // This is the value UpdateEngineSpeed stored at the end of an earlier step, so it lags by
        // at least one step; during a shift it is not refreshed.
        s.rotationSpeed = w.rotationSpeed;
        if (w.isDrive)
            w.isGrounded = s.grounded;
    }
    DriveTorqueInput in;
    in.inputThrottle = inputThrottle;
    in.currentSpeed = currentSpeed;
    in.cap = cap;
    in.ratio = CurrentRatio();
    in.vehicleMaxPowerHP = vehicleMaxPowerHP;
    in.finalDriveRatio = finalDriveRatio;
    in.torqueFalloff = torqueFalloff;
    in.is4WD = is4WD;
    in.isReverse = isReverse;
    in.stepTime = dt;
    // Angle between world up and the vehicle's own up: 0 when level, 90 on its side.
    in.tiltDegrees = Vector3::Angle(Vector3::up(), transform()->up());
    vehicleGeneratedPower = DriveTorque::Compute(in, samples_);

    InputVehicles* hub = InputVehicles::Instance.get();
    const float brake = DriveTorque::BrakeFactor(hub ? hub->throttle : 0.0f, inputThrottle, engineBrake);
    lerpedInput = DriveTorque::SoftStart(throttleTimer, inputThrottle, dt, throttleLerpTime);
    for (Wheel& w : wheels)
    {
        WheelCollider* c = w.collider.get();
        if (!c)
            continue;
        if (w.isSteer)
            c->steerAngle = maxSteerAngle * inputSteer;
        // A drive wheel that also steers gets half: with an input of 1, a power of 1000 and a
        // driveForce of 1, it receives 500 where a fixed drive wheel receives 1000.
        if (w.isDrive)
            c->motorTorque = lerpedInput * vehicleGeneratedPower * (w.isSteer ? 0.5f : 1.0f) * w.driveForce;
        c->brakeTorque = brake * static_cast<float>(w.brakeForce);
    }
    // Comes last because it tells driven wheels by the motor torque just set.
    UpdateEngineSpeed(dt);
}

// Moves currentRPM toward the shift's target during a shift, and otherwise toward a speed derived
// from the wheels. The shift ends once the gap is under 50, and this also gives the throttle back,
// since Update holds it at zero until then. For the gap to close, shiftLerpSpeed must be above
// zero.
void SimpleVehicleController::UpdateEngineSpeed(float dt)
{
    if (isShifting)
    {
        currentRPM += (shiftTargetRPM - currentRPM) * Mathf::Clamp01(dt * shiftLerpSpeed);
        if (std::fabs(currentRPM - shiftTargetRPM) < 50.0f)
            isShifting = false;
        return;
    }
    float sum = 0.0f;
    int driven = 0;
    for (Wheel& w : wheels)
    {
        WheelCollider* c = w.collider.get();
        if (!c)
            continue;
        w.rotationSpeed = c->rotationSpeed();
        // Only wheels under torque count here; when none has any, the mean is zero whatever the
        // wheels' real speed.
        if (c->motorTorque != 0.0f)
        {
            sum += c->rpm();
            ++driven;
        }
    }
    const float mean = driven > 0 ? sum / static_cast<float>(driven) : 0.0f;
    const auto& ratios = GetCurrentGearRatios();
    // The fallback for reverse and for a gear outside the list. Gears count from 1 and the list
    // from 0, so gear 1 reads entry 0.
    float ratio = 0.5f;
    if (!isReverse && currentGear >= 1 && static_cast<std::size_t>(currentGear) <= ratios.size())
        ratio = ratios[static_cast<std::size_t>(currentGear - 1)];
    const float target = DriveTorque::TargetRPM(mean, ratio, idleRPM, maxRPM);
    // At a step of 0.02 s this covers a tenth of the gap.
    currentRPM += (target - currentRPM) * Mathf::Clamp01(dt * 5.0f);
}

// Unlike the mean in UpdateEngineSpeed, this takes every drive wheel with a collider, under torque
// or not, and drops the sign, so coasting and rolling backwards count too. ShiftDown passes it to
// the gearbox.
float SimpleVehicleController::MeanDriveWheelRpm() const
{
    float sum = 0.0f;
    int n = 0;
    for (const Wheel& w : wheels)
        if (w.isDrive)
            if (WheelCollider* c = w.collider.get())
            {
                sum += std::fabs(c->rpm());
                ++n;
            }
    return n > 0 ? sum / static_cast<float>(n) : 0.0f;
}

// Sounds the reverse beeper by switching its object on or off. Both shift methods call it after
// the gearbox has acted, so it sees the new isReverse.
void SimpleVehicleController::SetBeeper()
{
    if (CarEffects* fx = carEffects.get())
        if (AudioSource* beeper = fx->reverse.get())
            beeper->gameObject()->SetActive(isReverse);
}

void SimpleVehicleController::ShiftUp()
{
    Gearbox::ShiftUp();
    SetBeeper();
}

void SimpleVehicleController::ShiftDown()
{
    Gearbox::ShiftDown(MeanDriveWheelRpm());
    SetBeeper();
}

void SimpleVehicleController::TrySwitchGearbox()
{
    // A returned text means the gearbox refused the change, and the player is shown the reason; an
    // empty result shows nothing.
    if (std::optional<std::string> refusal = Gearbox::TrySwitchGearbox(currentSpeed, inputThrottle))
        Toast::Show(*refusal);
}

// Readies the vehicle for driving: full mass back, cruise control off, and the weight moved from
// the supports to the wheels. The body is held kinematic meanwhile, and SupportColliders releases
// it at its end.
void SimpleVehicleController::StartVehicle()
{
    Rigidbody* body = rb.get();
    if (body)
    {
        body->mass = defaultMass;
        body->SetVelocity({});
        body->isKinematic = true;
    }
    cruiseControl = false;
    // One hand-over at a time: a new one replaces a running one and starts from where it stands.
    StopCoroutine(parkRun_);
    parkRun_ = StartCoroutine(SupportColliders(false));
    engineRunning = true;
    if (CarEffects* fx = carEffects.get())
        fx->SetMirrorsState(true);
}

void SimpleVehicleController::StopVehicle()
{
    Rigidbody* body = rb.get();
    // A parked vehicle weighs at most 800: one of 3000 drops to 800, one of 500 keeps its mass.
    if (body)
        body->mass = std::min(body->mass, 800.0f);
    for (Wheel& w : wheels)
        if (WheelCollider* c = w.collider.get())
        {
            // Holds the wheels with a hundred times their normal braking and clears the last drive
            // torque, because FixedUpdate no longer refreshes either once the vehicle is inactive.
            c->brakeTorque = static_cast<float>(w.brakeForce) * 100.0f;
            c->motorTorque = 0.0f;
        }
    if (body)
    {
        body->SetVelocity({});
        body->isKinematic = true;
    }
    StopCoroutine(parkRun_);
    parkRun_ = StartCoroutine(SupportColliders(true));
    if (CarEffects* fx = carEffects.get())
        fx->SetMirrorsState(false);
    engineRunning = false;
}

// Hands the vehicle's weight over in a tenth of a second. With increase set, the supports grow to
// full size while the wheels shrink to 0.01, for parking; without it, the supports shrink to
// nothing while the wheels regain their radius. Both kinds are switched on for the change, and at
// the end only the side in use stays on.
Routine SimpleVehicleController::SupportColliders(bool increase)
{
    constexpr float kDuration = 0.1f;
    const std::size_t n = wheels.size();
    std::vector<Vector3> scaleFrom(n), scaleTo(n);
    std::vector<float> radiusFrom(n), radiusTo(n);
    if (Rigidbody* body = rb.get())
        body->drag = 5.0f;
    for (std::size_t i = 0; i < n; ++i)
    {
        Wheel& w = wheels[i];
        if (Collider* f = w.fakeCollider.get())
        {
            f->gameObject()->SetActive(true);
            // Starting from the present size, not from an assumed one, lets a run that replaces a
            // half-finished one go on without a jump.
            scaleFrom[i] = f->transform()->localScale();
        }
        if (WheelCollider* c = w.collider.get())
        {
            c->SetEnabled(true);
            radiusFrom[i] = c->radius;
        }
        const Vector3 fullScale = i < fakeCollidersRadius.size() ? fakeCollidersRadius[i] : Vector3::one();
        // A wheel added after Start has no recorded size, so its present radius stands in for the
        // full one.
        const float fullRadius = i < wheelsRadius.size() ? wheelsRadius[i] : radiusFrom[i];
        scaleTo[i] = increase ? fullScale : Vector3{};
        radiusTo[i] = increase ? 0.01f : fullRadius;
    }
    float elapsed = 0.0f;
    while (elapsed < kDuration)
    {
        // Time is added before the sizes are set, so the first pass already moves them, and the
        // clamp makes a frame longer than the whole change land exactly on the end sizes.
        elapsed += Time::deltaTime;
        const float k = Mathf::Clamp01(elapsed / kDuration);
        // The list and its colliders are looked up again on each pass, because either may change
        // while the routine waits for the next frame.
        for (std::size_t i = 0; i < n && i < wheels.size(); ++i)
        {
            if (Collider* f = wheels[i].fakeCollider.get())
                f->transform()->SetLocalScale(Vector3::Lerp(scaleFrom[i], scaleTo[i], k));
            if (WheelCollider* c = wheels[i].collider.get())
                c->radius = Mathf::Lerp(radiusFrom[i], radiusTo[i], k);
        }
        co_await NextFrame{};
    }
    // The end state names both sides, so whatever ran before, the vehicle stands on one of them.
    for (std::size_t i = 0; i < n && i < wheels.size(); ++i)
    {
        Wheel& w = wheels[i];
        if (Collider* f = w.fakeCollider.get())
        {
            f->transform()->SetLocalScale(scaleTo[i]);
            f->gameObject()->SetActive(increase);
        }
        if (WheelCollider* c = w.collider.get())
        {
            c->radius = radiusTo[i];
            c->SetEnabled(!increase);
        }
    }
    // Physics takes over again only now, with one full set of colliders in place. StartVehicle and
    // StopVehicle both leave the body kinematic and count on this step to free it.
    if (Rigidbody* body = rb.get())
    {
        body->isKinematic = false;
        body->drag = 0.0f;
    }
}

// Tells the player and the attach listeners first, then lets a harvester take up its working
// parts. That last step needs both a Harvest on this vehicle and a CutterPlatform on the module's
// hitch point, so other implements and tractors pass through it untouched.
void SimpleVehicleController::OnHitchConnected(HitchModule& module)
{
    Toast::Show(gameObject()->name() + " conectado ao módulo " + module.gameObject()->name());
    onTrailerAttach.Invoke();
    if (Harvest* combine = GetComponent<Harvest>())
        if (HitchPoints* point = module.hitchPoint.get(); point && point->GetComponent<CutterPlatform>())
            combine->SetHarvestParts();
}

void SimpleVehicleController::OnHitchDisconnected(HitchModule& module)
{
    Toast::Show(gameObject()->name() + " desconectado");
    // The same two conditions as on connecting, so parts are removed only for the kind of
    // implement that set them. The module's hitchPoint must still be set when this is called, or
    // the removal is skipped.
    if (Harvest* combine = GetComponent<Harvest>())
        if (HitchPoints* point = module.hitchPoint.get(); point && point->GetComponent<CutterPlatform>())
            combine->RemoveHarvestParts();
}
