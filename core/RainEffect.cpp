/*
 * Places the rain emitter relative to a camera and matches its rate and playing state to the
 * intensity.
 */
#include "core/RainEffect.h"

#include "engine/math/Mathf.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

void RainEffect::Reflect(TypeInfo<RainEffect>& type)
{
    type.Field("intensity", &RainEffect::intensity)
        .Field("maxEmissionRate", &RainEffect::maxEmissionRate)
        .Field("offset", &RainEffect::offset)
        .Field("followCamera", &RainEffect::followCamera);
}

void RainEffect::LateUpdate()
{
    if (Camera* cam = followCamera.get())
        transform()->SetPosition(cam->transform()->position() + offset);
    ParticleSystem* drops = GetComponent<ParticleSystem>();
    if (!drops)
        return;
    // At the default maximum an intensity of 0.25 gives 150 drops per second, and 1.5 counts as 1.
    float level = Mathf::Clamp01(intensity);
    drops->emissionRate = maxEmissionRate * level;
    // Play and Stop are called only when the emitter's state has to change.
    if (level > 0.0f && !drops->isEmitting())
        drops->Play();
    else if (level <= 0.0f && drops->isEmitting())
        drops->Stop();
}
