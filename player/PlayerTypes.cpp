/*
 * Gathers the engine registrations of the farmer's components in one function. RegisterType is a
 * template that takes the class itself, so a component added to this list needs its header
 * included above as well as its own line below.
 */
#include "player/PlayerTypes.h"

#include "engine/reflect/TypeInfo.h"
#include "player/AnimatorEvents.h"
#include "player/CallEvent.h"
#include "player/FridgeCard.h"
#include "player/FridgeItem.h"
#include "player/FridgeManager.h"
#include "player/PlayerController.h"
#include "player/PlayerGunManager.h"
#include "player/PlayerPickup.h"
#include "player/RiflePose.h"
#include "player/TriggerHit.h"

void RegisterPlayerTypes()
{
    engine::RegisterType<PlayerController>();
    engine::RegisterType<FridgeManager>();
    engine::RegisterType<FridgeCard>();
    engine::RegisterType<FridgeItem>();
    engine::RegisterType<CallEvent>();
    engine::RegisterType<TriggerHit>();
    engine::RegisterType<PlayerPickup>();
    engine::RegisterType<PlayerGunManager>();
    engine::RegisterType<RiflePose>();
    engine::RegisterType<AnimatorEvents>();
}
