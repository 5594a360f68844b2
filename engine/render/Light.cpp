/*
 * Keeps a list of enabled lights in the order they were enabled and answers two questions from it:
 * which light is the main one, and which lamps matter most at a point. OnEnable and OnDisable
 * maintain the list, whose raw pointers stay valid only if a light is disabled before it is
 * destroyed.
 */
#include "engine/render/Light.h"

#include <algorithm>
#include <tuple>

#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"

namespace engine
{
namespace
{
std::vector<Light*>& registry()
{
    static std::vector<Light*> all;
    return all;
}
} // namespace

void Light::Reflect(TypeInfo<Light>& type)
{
    type.Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength);
}

void Light::OnEnable() { registry().push_back(this); }

void Light::OnDisable()
{
    auto& all = registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<Light*>& Light::All() { return registry(); }

Light* Light::main()
{
    // An active sun from RenderSettings wins whatever its intensity.
    if (Light* s = RenderSettings::sun.get(); s && s->isActiveAndEnabled())
        return s;
    Light* best = nullptr;
    // The strict comparison keeps the earlier light when intensities tie. Without any directional
    // light the result is null.
    for (Light* l : registry())
        if (l->type == LightType::Directional && (!best || l->intensity > best->intensity))
            best = l;
    return best;
}

std::vector<Light*> Light::NearestLamps(const Vector3& point, int count)
{
    struct Ranked
    {
        float shortBy, distance;
        std::size_t order;
        Light* light;
    };
    std::vector<Ranked> ranked;
    for (Light* l : registry())
    {
        if (l->type == LightType::Directional)
            continue;
        float d = Vector3::Distance(point, l->transform()->position());
        // Ranks by how far the point lies outside the lamp's range. A lamp 8 away with range 10
        // scores 0 and beats one 5 away with range 2, which scores 3.
        ranked.push_back({std::max(0.0f, d - std::max(l->range, 0.0f)), d, ranked.size(), l});
    }
    std::size_t n = std::min(ranked.size(), static_cast<std::size_t>(std::max(count, 0)));
    // partial_sort is not stable, so list order settles exact ties and equal lamps do not swap
    // between calls.
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(n), ranked.end(),
                      [](const Ranked& a, const Ranked& b)
                      { return std::tie(a.shortBy, a.distance, a.order) < std::tie(b.shortBy, b.distance, b.order); });
    std::vector<Light*> out;
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(ranked[i].light);
    return out;
}
} // namespace engine
