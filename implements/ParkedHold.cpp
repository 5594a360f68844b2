/*
 * Stops slow horizontal creep of a non-kinematic body while leaving its vertical speed alone, then
 * puts it to sleep once it has stayed slow long enough.
 */
#include "implements/ParkedHold.h"

using namespace engine;

void ParkedHold::Step(Rigidbody& rb, float dt)
{
    if (rb.isKinematic)
        return;
    const Vector3 v = rb.velocity();
    if (Vector3(v.x, 0.0f, v.z).magnitude() >= kParkedSpeed)
        parkedFor = 0.0f;
    else if ((parkedFor += dt) >= kSettleSeconds)
    {
        if (!rb.IsSleeping())
            rb.Sleep();
    }
    else
    {
        rb.SetVelocity({0.0f, v.y, 0.0f});
        rb.SetAngularVelocity({});
    }
}
