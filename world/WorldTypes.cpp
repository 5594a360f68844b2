#include "world/WorldTypes.h"

#include "engine/reflect/TypeInfo.h"
#include "world/AnimationCode.h"
#include "world/Animator.h"
#include "world/ConnectPointsWithLine.h"
#include "world/DynamicResolutionManager.h"
#include "world/LookAtCam.h"
#include "world/PositionLerp.h"

void RegisterWorldTypes()
{
    engine::RegisterType<AnimationCode>();
    engine::RegisterType<Animator>();
    engine::RegisterType<PositionLerp>();
    engine::RegisterType<LookAtCam>();
    engine::RegisterType<ConnectPointsWithLine>();
    engine::RegisterType<DynamicResolutionManager>();
}
