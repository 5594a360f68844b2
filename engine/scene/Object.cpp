/*
 * Maps an index and generation pair to a live object pointer through one registry shared by the
 * whole program. Construction claims a slot, reusing the most recently freed one first, and
 * destruction frees it. Resolve hands out the pointer only while the generations still match.
 */
#include "engine/scene/Object.h"

#include <cassert>

namespace engine
{
namespace
{
// Slots never move an object; a freed slot gets a new generation, so old ids resolve to null.
struct Slot
{
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
struct Registry
{
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeList;
    std::size_t live = 0;
};
Registry& registry()
{
    static Registry r;
    return r;
}
} // namespace

Object::Object()
{
    Registry& r = registry();
    std::uint32_t index;
    if (!r.freeList.empty())
    {
        index = r.freeList.back();
        r.freeList.pop_back();
    }
    else
    {
        index = static_cast<std::uint32_t>(r.slots.size());
        r.slots.push_back({});
    }
    r.slots[index].object = this;
    id_ = {index, r.slots[index].generation};
    ++r.live;
}

Object::~Object()
{
    Registry& r = registry();
    Slot& s = r.slots[id_.index];
    assert(s.object == this);
    s.object = nullptr;
    // Generation 0 means "no object" to Resolve and to ObjectId's bool test, so a counter that
    // wraps around must skip to 1.
    if (++s.generation == 0)
        s.generation = 1;
    r.freeList.push_back(id_.index);
    --r.live;
}

Object* Object::Resolve(ObjectId id)
{
    if (id.generation == 0)
        return nullptr;
    Registry& r = registry();
    if (id.index >= r.slots.size())
        return nullptr;
    const Slot& s = r.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

std::size_t Object::LiveCount() { return registry().live; }
} // namespace engine
