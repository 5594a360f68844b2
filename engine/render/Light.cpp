#include "engine/render/Light.h"

#include <algorithm>

#include "engine/render/RenderSettings.h"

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
    if (Light* s = RenderSettings::sun.get(); s && s->isActiveAndEnabled())
        return s;
    Light* best = nullptr;
    for (Light* l : registry())
        if (l->type == LightType::Directional && (!best || l->intensity > best->intensity))
            best = l;
    return best;
}
} // namespace engine
