#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine
{
/// The reflections of the surfaces around it: how strongly the lit surfaces take the sky's reflection.
class ReflectionProbe : public Behaviour
{
    ENGINE_COMPONENT(ReflectionProbe, Behaviour)
  public:
    float intensity = 1.0f;

    static void Reflect(TypeInfo<ReflectionProbe>& type) { type.Field("intensity", &ReflectionProbe::intensity); }

    /// The intensity of the enabled probe nearest a point (what the lit shader multiplies its reflection by);
    /// 1 where there is no probe.
    static float IntensityAt(const Vector3& point);

  protected:
    void OnEnable() override;
    void OnDisable() override;
};
} // namespace engine
