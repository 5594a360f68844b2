/*
 * Keeps a list of the enabled reflection probes and answers with the intensity of the one nearest
 * to a point, or 1 when there is none.
 */
#include "engine/render/ReflectionProbe.h"

#include <algorithm>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine
{
namespace
{
std::vector<ReflectionProbe*>& registry()
{
    static std::vector<ReflectionProbe*> all;
    return all;
}
} // namespace

void ReflectionProbe::OnEnable() { registry().push_back(this); }

void ReflectionProbe::OnDisable() { std::erase(registry(), this); }

float ReflectionProbe::IntensityAt(const Vector3& point)
{
    const ReflectionProbe* nearest = nullptr;
    float best = 0.0f;
    for (const ReflectionProbe* p : registry())
    {
        // Squared distances order the probes just as well and save the root; on a tie the probe
        // enabled earlier wins.
        float d = (p->transform()->position() - point).sqrMagnitude();
        if (!nearest || d < best)
        {
            nearest = p;
            best = d;
        }
    }
    return nearest ? nearest->intensity : 1.0f;
}
} // namespace engine
