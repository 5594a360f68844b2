/*
 * Keeps a list of method calls to make on components once Time::time reaches their due time. Add
 * appends an entry, Cancel only marks entries, and Tick fires the due ones and is where marked or
 * ownerless entries are erased. Each entry carries a unique order number, which breaks ties and
 * finds the entry again while the list changes.
 */
#include "engine/runtime/InvokeScheduler.h"

#include <algorithm>

#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Component.h"

namespace engine
{
// owner must not be null. A negative delay counts as 0, and a repeatRate of 0 or less means a
// single call. At time 5 with delay 2 and rate 0.5 the due times are 7, 7.5, 8 and so on.
void InvokeScheduler::Add(Component* owner, const std::string& method, float delay, float repeatRate, Variant arg)
{
    if (!owner->GetType().FindMethod(method))
    {
        Log::Warning("Invoke: no method '" + method + "' on " + owner->GetType().name + " of '" + owner->name() + "'");
        return;
    }
    entries_.push_back({Ref<Component>(owner), owner, method, std::move(arg), Time::time + std::max(0.0f, delay),
                        repeatRate, nextOrder_++});
}

void InvokeScheduler::Cancel(const Component* owner, const std::string* method)
{
    for (Entry& e : entries_)
        if (e.ownerRaw == owner && (!method || e.method == *method))
            e.cancelled = true;
}

// Both pointers must match: ownerRaw alone could equal a new component placed at a dead owner's
// address.
bool InvokeScheduler::IsInvoking(const Component* owner, const std::string* method) const
{
    for (const Entry& e : entries_)
        if (!e.cancelled && e.ownerRaw == owner && e.owner.get() == owner && (!method || e.method == *method))
            return true;
    return false;
}

void InvokeScheduler::Tick()
{
    // Due calls in order of due time, then of scheduling; calls added while firing wait for the next frame.
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (!entries_[i].cancelled && entries_[i].due <= Time::time)
            due.push_back(i);
    std::sort(due.begin(), due.end(),
              [this](std::size_t a, std::size_t b)
              {
                  if (entries_[a].due != entries_[b].due)
                      return entries_[a].due < entries_[b].due;
                  return entries_[a].order < entries_[b].order;
              });
    // Order numbers, not indexes or pointers, are kept because a fired method may call Add and
    // reallocate entries_.
    std::vector<std::uint64_t> orders;
    for (std::size_t i : due)
        orders.push_back(entries_[i].order);
    for (std::uint64_t order : orders)
    {
        auto it = std::find_if(entries_.begin(), entries_.end(), [order](const Entry& e) { return e.order == order; });
        // An earlier call in this same pass may have cancelled this one.
        if (it == entries_.end() || it->cancelled)
            continue;
        Component* c = it->owner.get();
        if (!c || c->destroyPending())
        {
            it->cancelled = true;
            continue;
        }
        std::string method = it->method;
        Variant arg = it->arg;
        // Rescheduled before the call, so the method can cancel its own repeat. Adding to due
        // rather than to the current time avoids drift: due 1.0, rate 0.25, fired at 1.1 gives
        // 1.25, not 1.35.
        if (it->rate > 0.0f)
            it->due += it->rate;
        else
            it->cancelled = true;
        c->CallMethod(method, arg); // may add or cancel entries; `it` is not used after this
    }
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled || !e.owner.get(); });
}
} // namespace engine
