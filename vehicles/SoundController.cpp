/*
 * Gives a vehicle its sound by driving a set of audio sources from the controller's engine speed,
 * throttle, gear and road speed, and from collisions. Start builds the sources under one container
 * object; a missing clip yields no source, and the later code tests for that. Update smooths the
 * engine speed, then either crossfades recorded rpm bands through MixBands and BandLevel or bends
 * the pitch of a single engine loop, and ends with the gearbox and the wind. The collision
 * callbacks work apart from Update: they choose an impact clip by speed and run one shared scrape
 * loop.
 */
#include "vehicles/SoundController.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"
#include "engine/text/Random.h"

using namespace engine;

// The audio source and the current volume of a sample are runtime state set by MakeSources and
// MixBands, so they are not registered here.
void SoundController::SampleMix::Reflect(TypeInfo<SampleMix>& type)
{
    type.Field("sample", &SampleMix::sample)
        .Field("volume", &SampleMix::volume)
        .Field("minRpm", &SampleMix::minRpm)
        .Field("maxRpm", &SampleMix::maxRpm)
        .Field("naturalRpm", &SampleMix::naturalRpm)
        .Field("useLocalAttackDecay", &SampleMix::useLocalAttackDecay)
        .Field("attack", &SampleMix::attack)
        .Field("decay", &SampleMix::decay)
        .Field("oneShot", &SampleMix::oneShot);
}

void SoundController::SampleAttackDecay::Reflect(TypeInfo<SampleAttackDecay>& type)
{
    type.Field("useAttackAndDecay", &SampleAttackDecay::useAttackAndDecay)
        .Field("attack", &SampleAttackDecay::attack)
        .Field("decay", &SampleAttackDecay::decay);
}

// Registers settings only. Smoothed values, the fade-in, the gear memory and the created sources
// are left out, as Start and Update produce them.
void SoundController::Reflect(TypeInfo<SoundController>& type)
{
    type.Field("controllerType", &SoundController::controllerType)
        .Field("useLimiter", &SoundController::useLimiter)
        .Field("limiterRange", &SoundController::limiterRange)
        .Field("powerBlendIn", &SoundController::powerBlendIn)
        .Field("coastBlendOut", &SoundController::coastBlendOut)
        .Field("useCoastSamples", &SoundController::useCoastSamples)
        .Field("attackDecay", &SoundController::attackDecay)
        .Field("powerSamples", &SoundController::powerSamples)
        .Field("coastSamples", &SoundController::coastSamples)
        .Field("smoothRpmFactor", &SoundController::smoothRpmFactor)
        .Field("testEngine", &SoundController::testEngine)
        .Field("testRpm", &SoundController::testRpm)
        .Field("testLoad", &SoundController::testLoad)
        .Field("testSmoorh", &SoundController::testSmoorh)
        .Field("skidMixer", &SoundController::skidMixer)
        .Field("engineStartPitchRate", &SoundController::engineStartPitchRate)
        .Field("enginePitchRate", &SoundController::enginePitchRate)
        .Field("engine", &SoundController::engine)
        .Field("gearchangeUp", &SoundController::gearchangeUp)
        .Field("gearchangeDown", &SoundController::gearchangeDown)
        .Field("gearWhinePower", &SoundController::gearWhinePower)
        .Field("gearWhineCoast", &SoundController::gearWhineCoast)
        .Field("maxRPM", &SoundController::maxRPM)
        .Field("gearWhineTransmissionTorque", &SoundController::gearWhineTransmissionTorque)
        .Field("skidPitchRate", &SoundController::skidPitchRate)
        .Field("skid", &SoundController::skid)
        .Field("scrub", &SoundController::scrub)
        .Field("minImpactMag", &SoundController::minImpactMag)
        .Field("medImpactMag", &SoundController::medImpactMag)
        .Field("maxImpactMag", &SoundController::maxImpactMag)
        .Field("collisionLight", &SoundController::collisionLight)
        .Field("collisionMed", &SoundController::collisionMed)
        .Field("collisionHeavy", &SoundController::collisionHeavy)
        .Field("scrape", &SoundController::scrape)
        .Field("brakeHiss", &SoundController::brakeHiss)
        .Field("windrush", &SoundController::windrush)
        .Field("vibration", &SoundController::vibration)
        .Field("turboWhine", &SoundController::turboWhine)
        .Field("turboHiss", &SoundController::turboHiss)
        .Field("turboDump", &SoundController::turboDump)
        .Field("backFire", &SoundController::backFire)
        .Field("suspensionBump", &SoundController::suspensionBump)
        .Field("volume", &SoundController::volume)
        .Field("powerVolume", &SoundController::powerVolume)
        .Field("coastVolume", &SoundController::coastVolume)
        .Field("engineVolume", &SoundController::engineVolume)
        .Field("transmissionVolume", &SoundController::transmissionVolume)
        .Field("gearWhineVolume", &SoundController::gearWhineVolume)
        .Field("turboVolume", &SoundController::turboVolume)
        .Field("backfireVolume", &SoundController::backfireVolume)
        .Field("skidVolume", &SoundController::skidVolume)
        .Field("tireVolume", &SoundController::tireVolume)
        .Field("bumpVolume", &SoundController::bumpVolume)
        .Field("brakeVolume", &SoundController::brakeVolume)
        .Field("windVolume", &SoundController::windVolume)
        .Field("collisionVolume", &SoundController::collisionVolume)
        .Field("collisionScrapeVolume", &SoundController::collisionScrapeVolume)
        .Field("minSlipSound", &SoundController::minSlipSound)
        .Field("minSlipAngle", &SoundController::minSlipAngle)
        .Field("container", &SoundController::container);
}

// Returns how loud band i is at speed s, from 0 to 1, as a trapezoid: a rising ramp, a plateau
// between minRpm and maxRpm, and a falling ramp. The ramps come either from attack and decay
// widths or from the gaps to the neighbouring bands; the second way needs the list sorted by
// rising rpm.
float SoundController::BandLevel(const std::vector<SampleMix>& list, std::size_t i, float s,
                                 const SampleAttackDecay& shared)
{
    const SampleMix& m = list[i];
    float in = 0.0f;
    float out = 0.0f;
    if (shared.useAttackAndDecay)
    {
        // Widths are in rpm and lie outside the band. With minRpm 1000, maxRpm 2000, attack 200
        // and decay 500, s = 900 gives in 0.5 and s = 2250 gives out 0.5. A width of zero turns
        // the ramp into a hard step, which also avoids a division by zero.
        float a = m.useLocalAttackDecay ? m.attack : shared.attack;
        float d = m.useLocalAttackDecay ? m.decay : shared.decay;
        in = a > 0.0f ? Mathf::Clamp01((s - m.minRpm + a) / a) : (s >= m.minRpm ? 1.0f : 0.0f);
        out = d > 0.0f ? Mathf::Clamp01(1.0f - (s - m.maxRpm) / d) : (s <= m.maxRpm ? 1.0f : 0.0f);
    }
    else
    {
        // The gap between two bands is their crossfade. For bands 0-1000 and 1500-2500, s = 1250
        // gives the lower one out = 0.5 and the upper one in = 0.5, so the levels add up to 1. The
        // first band measures its rise from 0 rpm. Bands that touch or overlap leave no gap and
        // switch hard at their limits.
        float prev = i > 0 ? list[i - 1].maxRpm : 0.0f;
        float inSpan = m.minRpm - prev;
        in = inSpan > 0.0f ? Mathf::Clamp01((s - prev) / inSpan) : (s >= m.minRpm ? 1.0f : 0.0f);
        if (i + 1 < list.size())
        {
            float outSpan = list[i + 1].minRpm - m.maxRpm;
            out = outSpan > 0.0f ? Mathf::Clamp01(1.0f - (s - m.maxRpm) / outSpan) : (s <= m.maxRpm ? 1.0f : 0.0f);
        }
        else
            out = 1.0f; // the last band never fades out
    }
    // On the plateau both ramps are 1 and the sum gives 1; on one ramp the other is 1, so the
    // result is that ramp's own value. Where both are partial the level drops further, and the
    // clamp keeps it from going below 0.
    return Mathf::Clamp01(in + out - 1.0f);
}

// Sorts an impact speed into 1 light, 2 medium or 3 heavy; 0 means no impact clip is played. With
// limits 2, 5 and 10, a speed of 3 is light, 7 is medium and 12 is heavy.
int SoundController::ImpactClass(float speed, float minMag, float medMag, float maxMag)
{
    if (speed > minMag && speed < medMag)
        return 1;
    if (speed > medMag && speed < maxMag)
        return 2;
    if (speed > maxMag)
        return 3;
    return 0;
}

// Creates a child object of the container with one 3D source for the clip, and returns null when
// there is no clip, so callers must check the result before using it. The container has to exist
// before the first call with a clip.
AudioSource* SoundController::MakeSource(const std::shared_ptr<AudioClip>& clip, bool loop,
                                         const std::shared_ptr<AudioMixerGroup>& group)
{
    if (!clip)
        return nullptr;
    GameObject* go = GameObject::Create("audio_" + clip->name, container->transform());
    go->transform()->SetLocalPosition(Vector3::zero());
    go->transform()->SetLocalRotation(Quaternion::identity());
    auto* s = go->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = clip;
    s->loop = loop;
    // A loop starts playing below straight away, so it begins silent and is heard only once some
    // code raises its volume. One-shots wait at full volume for their trigger.
    s->volume = loop ? 0.0f : 1.0f;
    s->spatialBlend = 1.0f;
    s->rolloffMode = AudioRolloffMode::Logarithmic;
    s->outputAudioMixerGroup = group;
    audioSource.push_back(s);
    if (loop)
        s->Play();
    return s;
}

void SoundController::MakeSources(std::vector<SampleMix>& list)
{
    for (SampleMix& m : list)
    {
        if (!m.sample)
            break; // a sample without a clip ends the list
        // Later entries keep no source after the break above, and MixBands passes over them.
        m.source = MakeSource(m.sample, !m.oneShot);
    }
}

// Order matters here: the container is made and placed first, because every source is parented to
// it. Which engine sources exist depends on controllerType, and Update branches on the same
// setting.
void SoundController::Start()
{
    controller_ = GetComponent<SimpleVehicleController>();
    if (!container)
        container = GameObject::Create("AudioSourceContainer", transform());
    // A container assigned beforehand may hang elsewhere, so it is moved under the vehicle and
    // centred, and the sounds then travel with it.
    container->transform()->SetParent(transform(), false);
    container->transform()->SetLocalPosition(Vector3::zero());
    container->transform()->SetLocalRotation(Quaternion::identity());
    if (controllerType == SoundControllerType::advanced)
    {
        MakeSources(powerSamples);
        MakeSources(gearWhinePower);
        if (useCoastSamples)
        {
            MakeSources(coastSamples);
            MakeSources(gearWhineCoast);
        }
    }
    else
        engineSource_ = MakeSource(engine, true);
    for (const auto& clip : {brakeHiss, windrush, vibration, turboWhine, turboHiss})
        if (AudioSource* s = MakeSource(clip, true); s && clip == windrush)
            windSource_ = s;
    MakeSource(turboDump, false);
    gearUpSource_ = MakeSource(gearchangeUp, false);
    gearDownSource_ = MakeSource(gearchangeDown, false);
    MakeSource(skid, true, skidMixer);
    MakeSource(scrub, true, skidMixer);
    // An empty clip list becomes a null clip, which MakeSource answers with null, so each block
    // below is simply skipped.
    auto first = [](const std::vector<std::shared_ptr<AudioClip>>& v) { return v.empty() ? nullptr : v.front(); };
    if (AudioSource* s = MakeSource(first(backFire), false))
    {
        s->volume = backfireVolume * volume;
        s->Stop();
    }
    if (AudioSource* s = MakeSource(first(suspensionBump), true))
    {
        s->volume = bumpVolume * volume;
        s->Stop();
    }
    // This one source serves light, medium and heavy impacts alike. PlayRandom hands it the clip
    // to play, so the clip given here mainly decides whether the source exists.
    if (AudioSource* s = MakeSource(first(collisionLight), false))
    {
        s->volume = collisionVolume * volume;
        impactSource_ = s;
    }
    if (AudioSource* s = MakeSource(scrape, true))
    {
        // MakeSource has already started this loop, and it now gets an audible volume, so it must
        // be stopped until OnCollisionEnter starts it.
        s->volume = collisionScrapeVolume;
        s->Stop();
        scrapeSource_ = s;
    }
    car = GetComponent<VehicleStats>();
}

// Sets pitch and volume of each band for speed s, where s is the smoothed engine rpm for engine
// bands and a derived whine speed for gear bands. The level is the share of the whole list in the
// mix, such as power against coast.
void SoundController::MixBands(std::vector<SampleMix>& list, float s, float level, float localVolume)
{
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        SampleMix& m = list[i];
        AudioSource* src = m.source.get();
        if (!m.sample || !src)
            continue;
        float b = BandLevel(list, i, s, attackDecay);
        // A clip recorded at naturalRpm 2000 plays at pitch 1.5 when s is 3000. Without a positive
        // naturalRpm the pitch is 0.
        float pitch = m.naturalRpm > 0.0f ? s / m.naturalRpm : 0.0f;
        src->pitch = std::isfinite(pitch) ? std::max(pitch, 0.0f) : 0.0f;
        // The product is clamped before the sample's own volume is applied, so that volume still
        // scales a band that is already at its ceiling.
        src->volume = Mathf::Clamp01(b * level * localVolume) * m.volume;
        // Silent bands are stopped rather than played at zero volume, and start again as soon as
        // they become audible.
        if (src->volume <= 0.0f)
        {
            if (src->isPlaying())
                src->Stop();
        }
        else if (!src->isPlaying())
            src->Play();
        m.curVol = Mathf::Clamp01(level) * b;
    }
}

void SoundController::Update()
{
    SimpleVehicleController* c = controller_.get();
    if (!c)
        return;
    const float dt = Time::deltaTime;
    float rpm = testEngine ? testRpm : c->currentRPM;
    float smoothing = testEngine ? testSmoorh : smoothRpmFactor;
    // Closes the share dt / smoothing of the gap each frame: with a factor of 0.1 and a 0.02 s
    // frame, 20 percent. The clamp makes a long frame land on the target instead of overshooting,
    // and a factor of zero or less follows the rpm directly.
    smoothRpm += (rpm - smoothRpm) * (smoothing > 0.0f ? Mathf::Clamp01(dt / smoothing) : 1.0f);
    if (controllerType == SoundControllerType::advanced)
    {
        if (useLimiter && powerSamples.size() >= 2)
        {
            SampleMix& beforeLast = powerSamples[powerSamples.size() - 2];
            SampleMix& last = powerSamples.back();
            beforeLast.decay = 10.0f;
            beforeLast.maxRpm = c->idleRPM - limiterRange;
            last.attack = 10.0f;
            last.minRpm = c->idleRPM - limiterRange;
        }
        engineLoad = Mathf::Clamp(rpm / maxRPM * 0.5f + 0.5f, -2000.0f, 2000.0f);
        // Throttle counts by its size, so reverse input loads the engine too. The load closes 4
        // percent of the gap in a 0.02 s frame.
        smoothLoad += (std::fabs(c->inputThrottle) - smoothLoad) * Mathf::Clamp01(2.0f * dt);
        loadInput = testEngine ? testLoad : smoothLoad;
        float power = volume * powerVolume * engineVolume * fadeIn;
        if (useCoastSamples)
        {
            // Power bands reach full level once the load equals coastBlendOut.
            MixBands(powerSamples, smoothRpm, Mathf::Clamp01(loadInput / coastBlendOut), power);
            // Coast bands are full up to powerBlendIn and fade to nothing at load 1. With
            // powerBlendIn 0.2, a load of 0.6 gives 1 - 0.4 / 0.8 = 0.5.
            MixBands(coastSamples, smoothRpm, Mathf::Clamp01(1.0f - (loadInput - powerBlendIn) / (1.0f - powerBlendIn)),
                     volume * coastVolume * engineVolume * fadeIn);
        }
        else
            MixBands(powerSamples, smoothRpm, 1.0f, power);
        // Grows by 0.5 a second, so a fade from 0 to 1 takes two seconds.
        if (fadeIn < 1.0f)
            fadeIn = std::min(1.0f, fadeIn + dt * 0.5f);
    }
    else if (AudioSource* e = engineSource_.get())
    {
        e->pitch = engineStartPitchRate + enginePitchRate * (c->idleRPM != 0.0f ? smoothRpm / c->idleRPM : 0.0f);
        // The throttle moves the factor from 0.4 when released to 1 when fully pressed; the clamp
        // keeps the loop at 0.25 or louder.
        e->volume = Mathf::Clamp(engineVolume * volume * (c->inputThrottle * 0.6f + 0.4f), 0.25f, 1.0f);
    }
    Transmission(*c);
    // Wind; the controller's speed is already km/h, and the pitch multiplies it by 3.6 again, as it always has.
    if (AudioSource* w = windSource_.get())
    {
        // Wind grows linearly and stops growing at 200 km/h; 100 km/h gives half.
        w->volume = fadeIn * volume * windVolume * std::min(std::fabs(c->currentSpeed) / 200.0f, 1.0f);
        w->pitch = std::fabs(c->currentSpeed * 3.6f / 200.0f) + 0.1f;
    }
}

void SoundController::Transmission(const SimpleVehicleController& c)
{
    // The old gear must be saved before the new one is read, since the comparison of the two is
    // what detects a shift. A shift made while the same sound is still playing does not restart
    // it.
    lastGear = gear;
    gear = c.currentGear;
    if (gear > lastGear)
    {
        if (AudioSource* up = gearUpSource_.get(); up && !up->isPlaying())
        {
            up->volume = transmissionVolume * volume;
            up->Play();
        }
    }
    else if (gear < lastGear)
    {
        if (AudioSource* down = gearDownSource_.get(); down && !down->isPlaying())
        {
            down->volume = transmissionVolume * volume;
            down->Play();
        }
    }
    const auto& ratios = c.GetCurrentGearRatios();
    // Gears count from 1 and the ratios from 0. Neutral, reverse or a gear beyond the list falls
    // back to 1, which keeps the index in range.
    float ratio = gear >= 1 && static_cast<std::size_t>(gear) <= ratios.size() ? ratios[gear - 1] : 1.0f;
    float whine = 0.0f;
    // At 3000 rpm, ratio 1.8 and final drive 3.6, the whine speed is 600 / 0.5 = 1200. The check
    // avoids dividing by zero and leaves the whine at 0.
    if (ratio != 0.0f && c.finalDriveRatio != 0.0f)
        whine = c.currentRPM * 0.2f / std::fabs(ratio / c.finalDriveRatio);
    float w = Mathf::Clamp01(std::fabs(c.currentRPM) / maxRPM);
    float local = volume * gearWhineVolume * fadeIn;
    // High engine speed favours the power whine and low speed the coast whine, the two weights
    // adding up to 1. If Start made no coast sources, MixBands skips those entries.
    MixBands(gearWhinePower, whine, w, local);
    MixBands(gearWhineCoast, whine, 1.0f - w, local);
}

// Only contacts more than 0.2 above the vehicle's origin, in its own space, count, so touching the
// ground at wheel height makes no noise.
bool SoundController::CountsAsHit(const Collision& collision) const
{
    for (const ContactPoint& p : collision.contacts)
        if (transform()->InverseTransformPoint(p.point).y > 0.2f)
            return true;
    return false;
}

void SoundController::PlayRandom(const std::vector<std::shared_ptr<AudioClip>>& clips)
{
    AudioSource* s = impactSource_.get();
    if (!s || clips.empty())
        return;
    // Drawn from every entry (the last one too).
    const auto& clip = clips[static_cast<std::size_t>(Random::Range(0, static_cast<int>(clips.size())))];
    s->PlayOneShot(clip, volume * collisionVolume);
}

void SoundController::OnCollisionEnter(const Collision& collision)
{
    // One speed describes the whole collision, so each contact that is high enough gets the same
    // impact class.
    const float v = collision.relativeVelocity.magnitude();
    for (const ContactPoint& p : collision.contacts)
    {
        if (transform()->InverseTransformPoint(p.point).y <= 0.2f)
            continue;
        switch (ImpactClass(v, minImpactMag, medImpactMag, maxImpactMag))
        {
        case 1:
            PlayRandom(collisionLight);
            break;
        case 2:
            PlayRandom(collisionMed);
            break;
        case 3:
            PlayRandom(collisionHeavy);
            break;
        default:
            break;
        }
        AudioSource* sc = scrapeSource_.get();
        if (sc && GetComponent<Rigidbody>() && v > 10.0f)
        {
            // Starting volume of the scrape: at speed 15 it is 0.3 of the two volume settings.
            // OnCollisionStay then takes over volume and pitch while contact lasts.
            sc->volume = collisionScrapeVolume * std::fabs(v) / 50.0f * volume;
            sc->Play();
        }
    }
}

// Only adjusts the scrape loop and never starts it, so a contact that began at speed 10 or less
// stays quiet. At speed 5 the volume factor is 0.5 and the pitch 1.25.
void SoundController::OnCollisionStay(const Collision& collision)
{
    AudioSource* sc = scrapeSource_.get();
    if (!sc || !GetComponent<Rigidbody>() || !CountsAsHit(collision))
        return;
    const float v = collision.relativeVelocity.magnitude();
    sc->volume = collisionScrapeVolume * v / 10.0f * volume;
    sc->pitch = v / 20.0f + 1.0f;
}

void SoundController::OnCollisionExit(const Collision&)
{
    // The scrape is a loop and would go on sounding after the contact ends unless it is stopped
    // here.
    if (AudioSource* sc = scrapeSource_.get(); sc && GetComponent<Rigidbody>())
        sc->Stop();
}
