#include "economy/ParkStore.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

using namespace engine;

void ParkStore::Reflect(TypeInfo<ParkStore>& type) { type.Field("hasVehicle", &ParkStore::hasVehicle); }

void ParkStore::Reserve(GameObject* item)
{
    reserved_ = item;
    Refresh();
}

bool ParkStore::Taken()
{
    Refresh();
    return hasVehicle;
}

void ParkStore::OnTriggerEnter(Collider* other)
{
    if (!other || other->CompareTag("Terrain"))
        return;
    if (std::find(inside_.begin(), inside_.end(), other) == inside_.end())
        inside_.emplace_back(other);
    Refresh();
}

void ParkStore::OnTriggerStay(Collider* other) { OnTriggerEnter(other); }

void ParkStore::OnTriggerExit(Collider* other)
{
    if (!other)
        return;
    inside_.erase(
        std::remove_if(inside_.begin(), inside_.end(), [&](const Ref<Collider>& c) { return !c || c.get() == other; }),
        inside_.end());
    // Once the spawned item has been in and out, only what stands in the slot counts.
    if (GameObject* item = reserved_.get(); item && other->transform()->IsChildOf(item->transform()))
        reserved_ = nullptr;
    Refresh();
}

void ParkStore::Refresh()
{
    // A collider that went away without an exit (destroyed, switched off) no longer stands here.
    inside_.erase(std::remove_if(inside_.begin(), inside_.end(),
                                 [](const Ref<Collider>& c)
                                 { return !c || c->gameObject()->destroyPending() || !c->isActiveAndEnabled(); }),
                  inside_.end());
    GameObject* item = reserved_.get();
    if (item && item->destroyPending())
        reserved_ = item = nullptr;
    hasVehicle = !inside_.empty() || item;
}
