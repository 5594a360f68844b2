/*
 * Builds an engine's sound from the controller's throttle, speed and gear. Each frame works out
 * how far the vehicle is into its gear, eases a simulated engine speed toward a matching target,
 * and sets pitch and volume from the two. Gear changes and the turbo follow as separate one-off or
 * looping sounds. A source that is not assigned is skipped, so a vehicle may carry just some of
 * them.
 */
#include "vehicles/SimpleEngineSound.h"

#include "engine/math/Mathf.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"

using namespace engine;

void SimpleEngineSound::Reflect(TypeInfo<SimpleEngineSound>& type)
{
    type.Field("engineSource", &SimpleEngineSound::engineSource)
        .Field("transmissionSource", &SimpleEngineSound::transmissionSource)
        .Field("gearShiftSource", &SimpleEngineSound::gearShiftSource)
        .Field("flutterSource", &SimpleEngineSound::flutterSource)
        .Field("turboWhistleSource", &SimpleEngineSound::turboWhistleSource)
        .Field("gearShiftClip", &SimpleEngineSound::gearShiftClip)
        .Field("engineRPMCurve", &SimpleEngineSound::engineRPMCurve)
        .Field("minRPM", &SimpleEngineSound::minRPM)
        .Field("maxRPM", &SimpleEngineSound::maxRPM)
        .Field("pitchMin", &SimpleEngineSound::pitchMin)
        .Field("pitchMax", &SimpleEngineSound::pitchMax)
        .Field("rpmSmoothing", &SimpleEngineSound::rpmSmoothing)
        .Field("shiftCooldown", &SimpleEngineSound::shiftCooldown)
        .Field("flutterThreshold", &SimpleEngineSound::flutterThreshold);
}

// Under throttle the aim starts 500 above minRPM, so the engine answers even at a standstill. With
// the defaults, full throttle halfway through a gear gives 1300 + 0.5 * 2700 = 2650; with the
// throttle released it follows road speed alone, 0.5 * 4000 = 2000.
float SimpleEngineSound::TargetRPM(float throttle, float c, float minRPM, float maxRPM)
{
    if (throttle > 0.05f)
    {
        float floor = minRPM + 500.0f;
        return floor + Mathf::Clamp01(throttle * c) * (maxRPM - floor);
    }
    return c * maxRPM;
}

void SimpleEngineSound::Start()
{
    vehicleController = GetComponent<SimpleVehicleController>();
    simulatedRPM = minRPM;
    if (!engineSource)
        Log::Warning("engineSource não atribuído!");
    if (!transmissionSource)
        Log::Warning("transmissionSource não atribuído!");
    if (gearShiftClip && !gearShiftSource)
        Log::Warning("gearShiftClip atribuído, mas gearShiftSource está vazio!");
}

void SimpleEngineSound::Update()
{
    SimpleVehicleController* car = vehicleController.get();
    if (!car)
        return;
    const float dt = Time::deltaTime;
    const auto& caps = car->GetCurrentGearSpeeds();
    // An empty speed list gives a cap of zero, and a zero cap gives c = 0 rather than a division
    // by zero.
    float cap = caps.empty() ? 0.0f : caps[static_cast<std::size_t>(Gearbox::Index(car->currentGear, caps.size()))];
    float c = cap > 0.0f ? Mathf::Clamp01(car->currentSpeed / cap) : 0.0f;
    float throttle = car->inputThrottle;
    float target = TargetRPM(throttle, c, minRPM, maxRPM);
    // Off the throttle the engine speed drifts ten times slower, so it dies away instead of
    // dropping.
    float rate = throttle > 0.1f ? rpmSmoothing : rpmSmoothing / 10.0f;
    // The clamp stops a long frame from overshooting the target.
    simulatedRPM += (throttle * 0.25f + target - simulatedRPM) * Mathf::Clamp01(dt * rate);

    float span = maxRPM - minRPM;
    float t = span != 0.0f ? Mathf::Clamp01((simulatedRPM - minRPM) / span) : 0.0f;
    // The curve's value is a share of pitchMax: with the default curve, idle gives 0.35 * 2.0 =
    // 0.7, which is also pitchMin.
    if (AudioSource* e = engineSource.get())
        e->pitch = Mathf::Clamp(engineRPMCurve.Evaluate(t) * pitchMax, pitchMin, pitchMax);
    if (AudioSource* tr = transmissionSource.get())
    {
        tr->pitch = t;
        tr->volume = c;
    }

    // The first frame counts as a change (lastGear starts at -1); reverse keeps the gear number, so no clunk.
    if (car->currentGear > 0 && car->currentGear != lastGear && shiftTimer <= 0.0f)
    {
        if (AudioSource* g = gearShiftSource.get())
        {
            if (gearShiftClip)
                g->PlayOneShot(gearShiftClip);
            else
                g->Play();
        }
        shiftTimer = shiftCooldown;
    }
    // Updated even while the cooldown silences a change, so a quick second shift is dropped rather
    // than played late.
    lastGear = car->currentGear;
    if (shiftTimer > 0.0f)
        shiftTimer -= dt;

    if (car->hasTurbo)
        Turbo(*car, dt);
}

// Builds or bleeds the pressure first, then voices it. The blow-off needs the throttle to fall
// from above 0.7 to below 0.2 between two consecutive frames; the controller's zeroing of the
// throttle during a shift makes such a drop.
void SimpleEngineSound::Turbo(SimpleVehicleController& car, float dt)
{
    accelAtual = car.inputThrottle;
    if (accelAtual > 0.1f)
        car.turboPressure = Mathf::MoveTowards(car.turboPressure, 1.0f, car.turboBuildRate * dt);
    else
        car.turboPressure = Mathf::MoveTowards(car.turboPressure, 0.0f, car.turboDecayRate * dt);
    if (AudioSource* w = turboWhistleSource.get())
    {
        if (!w->isPlaying() && w->gameObject()->activeInHierarchy())
            w->Play();
        w->volume = Mathf::Clamp01(car.turboPressure * 0.5f);
        w->pitch = 0.8f + 0.8f * Mathf::Clamp01(car.turboPressure);
    }
    // The throttle was just lifted under boost: the blow-off valve.
    if (car.turboPressure > flutterThreshold && accelAnterior > 0.7f && accelAtual < 0.2f)
        if (AudioSource* f = flutterSource.get(); f && !f->isPlaying() && f->gameObject()->activeInHierarchy())
            f->Play();
    // Must come after the blow-off test, which compares this frame's throttle with the last one's.
    accelAnterior = accelAtual;
}
