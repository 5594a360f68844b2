/*
 * Plays the engine loop from the motorcycle's state each frame: the gear and the position within
 * it set the pitch, the throttle axis sets the volume. It only reads MotoController, found once in
 * Start on the same object.
 */
#include "vehicles/MotoEngineSound.h"

#include "engine/math/Mathf.h"

using namespace engine;

void MotoEngineSound::Reflect(TypeInfo<MotoEngineSound>& type)
{
    type.Field("engineSource", &MotoEngineSound::engineSource)
        .Field("pitchMin", &MotoEngineSound::pitchMin)
        .Field("pitchMax", &MotoEngineSound::pitchMax)
        .Field("idleVolume", &MotoEngineSound::idleVolume)
        .Field("fullVolume", &MotoEngineSound::fullVolume);
}

void MotoEngineSound::Start() { motoController = GetComponent<MotoController>(); }

float MotoEngineSound::PitchAt(int gear, float gearRatio) const
{
    if (gear <= 0)
        return pitchMin;
    // With the default range, half-way through a gear gives 1.35, whichever gear it is.
    return Mathf::Lerp(pitchMin, pitchMax, gearRatio);
}

void MotoEngineSound::Update()
{
    MotoController* moto = motoController.get();
    AudioSource* source = engineSource.get();
    if (!moto || !source)
        return;
    // Parked or out of fuel the engine is quiet.
    const bool running = moto->isActiveAndEnabled() && moto->engineSettings.engineRuning;
    if (!running)
    {
        if (source->isPlaying())
            source->Stop();
        return;
    }
    if (!source->isPlaying())
        source->Play();
    source->pitch = PitchAt(moto->engineSettings.currentGear, moto->engineSettings.gearRatio);
    // The absolute value makes braking or backing up as loud as driving forward; half throttle
    // gives 0.625 by default.
    source->volume = Mathf::Lerp(idleVolume, fullVolume, Mathf::Abs(moto->customAccelerationAxis));
}
