/*
 * Registers the Animation type, the same with or without headless.
 */
#include "engine/assets/AssetsModule.h"

#include "engine/assets/AnimationClip.h"
#include "engine/reflect/TypeInfo.h"

namespace engine
{
void InstallAssetsModule(Runtime&, bool) { RegisterType<Animation>(); }
} // namespace engine
