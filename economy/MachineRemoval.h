#pragma once
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

class FarmManager;

/// Finding an owned machine by its GUID in the game state's lists, and taking it out of the world. Every list
/// is searched on its own: their indexes are never trusted to match.
namespace machines
{
/// GUIDs compare ignoring letter case.
bool SameGuid(const std::string& a, const std::string& b);
/// The first non-empty segment of a catalogue path ("Vehicles/Tratores" gives "Vehicles").
std::string FirstSegment(const std::string& category);

/// The saved record of that GUID; null when none.
template <class Load> Load* FindRecord(std::vector<Load>& records, const std::string& guid)
{
    auto it =
        std::find_if(records.begin(), records.end(), [&](const Load& r) { return r.Guid && SameGuid(*r.Guid, guid); });
    return it == records.end() ? nullptr : &*it;
}
template <class Load> bool EraseRecord(std::vector<Load>& records, const std::string& guid)
{
    Load* r = FindRecord(records, guid);
    if (!r)
        return false;
    records.erase(records.begin() + (r - records.data()));
    return true;
}

/// Drops an object's handle from a live list.
void EraseHandle(std::vector<engine::Ref<engine::GameObject>>& live, engine::GameObject* g);

/// The live vehicle (from the game state's list, else the registry) or implement of that GUID; null when none.
engine::GameObject* FindVehicle(FarmManager& farm, const std::string& guid);
engine::GameObject* FindImplement(FarmManager& farm, const std::string& guid);

/// Takes a machine out of the world: a farmer driving it gets out first, every coupling on it or holding it
/// is undone, it leaves the registry and the game state's live lists, and its object is destroyed.
void TakeOutOfWorld(FarmManager& farm, engine::GameObject& machine);
} // namespace machines
