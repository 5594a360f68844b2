#pragma once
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
};
} // namespace engine
