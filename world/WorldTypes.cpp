/*
 * Registers six world components with the engine in one call; a further component of this group
 * needs its header and its own RegisterType line here.
 */
#include "world/WorldTypes.h"

#include "engine/reflect/TypeInfo.h"
#include "world/AnimationCode.h"
#include "world/ConnectPointsWithLine.h"
#include "world/DynamicResolutionManager.h"
#include "world/LookAtCam.h"
#include "world/PositionLerp.h"
#include "world/StateAnimator.h"

void RegisterWorldTypes()
{
    engine::RegisterType<AnimationCode>();
    engine::RegisterType<StateAnimator>();
    engine::RegisterType<PositionLerp>();
    engine::RegisterType<LookAtCam>();
    engine::RegisterType<ConnectPointsWithLine>();
    engine::RegisterType<DynamicResolutionManager>();
}
