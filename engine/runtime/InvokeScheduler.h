#pragma once
#include <string>
#include <vector>

#include "engine/runtime/Variant.h"
#include "engine/scene/Object.h"

namespace engine
{
class Component;

/// Delayed and repeating calls by method name. They run while the object is inactive and stop on destroy.
class InvokeScheduler
{
  public:
    void Add(Component* owner, const std::string& method, float delay, float repeatRate, Variant arg);
    /// method null: every call of the owner.
    void Cancel(const Component* owner, const std::string* method);
    bool IsInvoking(const Component* owner, const std::string* method) const;
    /// Fires the calls that are due, in order of due time, then of scheduling.
    void Tick();
    void Clear() { entries_.clear(); }

  private:
    struct Entry
    {
        Ref<Component> owner;
        const Component* ownerRaw;
        std::string method;
        Variant arg;
        double due;
        float rate;
        std::uint64_t order;
        bool cancelled = false;
    };
    std::vector<Entry> entries_;
    std::uint64_t nextOrder_ = 0;
};
} // namespace engine
