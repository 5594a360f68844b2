/*
 * Registers the colour and pointer-hit flag by name for reflection.
 */
#include "engine/ui/Graphic.h"

namespace engine
{
void Graphic::Reflect(TypeInfo<Graphic>& type)
{
    type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}
} // namespace engine
