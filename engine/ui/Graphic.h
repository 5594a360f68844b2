#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine
{
/// Base of the elements that draw (images and texts): a colour, and whether pointers can hit it.
class Graphic : public Behaviour
{
    ENGINE_COMPONENT(Graphic, engine::Behaviour)
  public:
    Color color = Color::white();
    bool raycastTarget = true;

    static void Reflect(TypeInfo<Graphic>& type);
};
} // namespace engine
