/*
 * Keeps two tallies per trigger name: firings raise both, takes lower just the pending one, so
 * three firings allow three successful takes while TriggerCount stays at 3.
 */
#include "core/Animator.h"

void Animator::Reflect(engine::TypeInfo<Animator>& type) { type.Method("SetTrigger", &Animator::SetTrigger); }

float Animator::GetFloat(const std::string& name) const
{
    auto it = floats_.find(name);
    // Searching with find, not operator[], means an unset name reads as 0 without gaining an
    // entry.
    return it == floats_.end() ? 0.0f : it->second;
}

void Animator::SetTrigger(const std::string& name)
{
    ++fired_[name];
    ++pending_[name];
}

bool Animator::TakeTrigger(const std::string& name)
{
    auto it = pending_.find(name);
    if (it == pending_.end() || it->second == 0)
        return false;
    --it->second;
    return true;
}

int Animator::TriggerCount(const std::string& name) const
{
    auto it = fired_.find(name);
    return it == fired_.end() ? 0 : it->second;
}
