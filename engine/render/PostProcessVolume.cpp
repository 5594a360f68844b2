#include "engine/render/PostProcessVolume.h"

namespace engine
{
void PostProcessVolume::Reflect(TypeInfo<PostProcessVolume>& /*type*/) {}
} // namespace engine
