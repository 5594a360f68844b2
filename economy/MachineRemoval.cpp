/*
 * Finds machines by GUID among live handles and takes them out of play. The lookups pass over
 * handles with no object and objects already marked for destruction, so a machine removed earlier
 * in the frame is not found again. Removal undoes the links to other systems first and destroys
 * last, because those steps still need the object and its components.
 */
#include "economy/MachineRemoval.h"

#include <cctype>

#include "core/FarmManager.h"
#include "engine/scene/Scene.h"
#include "implements/HitchModule.h"
#include "vehicles/ISellable.h"
#include "vehicles/VehicleStats.h"
#include "vehicles/VehiclesChanger.h"

using namespace engine;

namespace machines
{
namespace
{
GameObject* FindByGuid(const std::vector<Ref<GameObject>>& live, const std::string& guid)
{
    for (const Ref<GameObject>& r : live)
        if (GameObject* g = r.get(); g && !g->destroyPending())
            if (auto* s = g->GetComponent<ISellable>(); s && SameGuid(s->Guid(), guid))
                return g;
    return nullptr;
}
} // namespace

void EraseHandle(std::vector<Ref<GameObject>>& live, GameObject* g)
{
    live.erase(std::remove_if(live.begin(), live.end(), [&](const Ref<GameObject>& r) { return r.get() == g; }),
               live.end());
}

bool SameGuid(const std::string& a, const std::string& b)
{
    // The length test must come first: std::equal takes no end for b and would read past a shorter
    // string. The unsigned char parameters keep tolower defined for bytes above 127.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::string FirstSegment(const std::string& category)
{
    std::size_t start = 0;
    // Empty segments are skipped: for "/Vehicles/X" the first slash is at 0, start moves to 1 and
    // "Vehicles" is returned. "" and "//" give an empty string.
    while (start < category.size())
    {
        std::size_t end = category.find('/', start);
        if (end == std::string::npos)
            end = category.size();
        if (end > start)
            return category.substr(start, end - start);
        start = end + 1;
    }
    return {};
}

GameObject* FindVehicle(FarmManager& farm, const std::string& guid)
{
    if (GameObject* g = FindByGuid(farm.vehicles, guid))
        return g;
    if (VehiclesChanger* registry = VehiclesChanger::Instance.get())
        for (const Ref<VehicleStats>& v : registry->vehicles)
            if (VehicleStats* s = v.get(); s && !s->gameObject()->destroyPending() && SameGuid(s->guid, guid))
                return s->gameObject();
    return nullptr;
}

GameObject* FindImplement(FarmManager& farm, const std::string& guid)
{
    return FindByGuid(farm.trailerImplementStats, guid);
}

void TakeOutOfWorld(FarmManager& farm, GameObject& machine)
{
    VehiclesChanger* registry = VehiclesChanger::Instance.get();
    // Null for a machine without VehicleStats, which then skips both registry steps.
    auto* stats = machine.GetComponent<VehicleStats>();
    // The farmer sits inside the vehicle's object while he drives it: out first, or he goes with it.
    if (registry && registry->playerInsideVehicle && stats && registry->_nearestVehicle.get() == stats)
        registry->ExitVehicle();
    HitchModule::DetachMachine(machine);
    if (registry && stats)
        registry->UnregisterVehicle(stats);
    EraseHandle(farm.vehicles, &machine);
    EraseHandle(farm.trailerImplementStats, &machine);
    engine::Destroy(&machine);
}
} // namespace machines
