/*
 * Filters trigger contacts by tag and passes the allowed ones on to the scene event of the same
 * kind, the three handlers sharing one Allowed test and the tag set that Awake builds.
 */
#include "core/TriggerEvent.h"

using namespace engine;

void TriggerEvent::Reflect(TypeInfo<TriggerEvent>& type)
{
    type.Field("useTags", &TriggerEvent::useTags)
        .Field("_OnTriggerEnter", &TriggerEvent::_OnTriggerEnter)
        .Field("_OnTriggerStay", &TriggerEvent::_OnTriggerStay)
        .Field("_OnTriggerExit", &TriggerEvent::_OnTriggerExit);
}

void TriggerEvent::Awake()
{
    // Built once from the list, so later changes to useTags have no effect on the filter.
    if (!useTags.empty())
        tagSet_.emplace(useTags.begin(), useTags.end());
}

bool TriggerEvent::Allowed(const Collider* other) const
{
    return other && (!tagSet_ || tagSet_->empty() || tagSet_->count(other->tag()));
}

void TriggerEvent::OnTriggerEnter(Collider* other)
{
    if (Allowed(other))
        _OnTriggerEnter.Invoke(Variant(static_cast<Object*>(other)));
}

void TriggerEvent::OnTriggerStay(Collider* other)
{
    if (Allowed(other))
        _OnTriggerStay.Invoke(Variant(static_cast<Object*>(other)));
}

void TriggerEvent::OnTriggerExit(Collider* other)
{
    if (Allowed(other))
        _OnTriggerExit.Invoke(Variant(static_cast<Object*>(other)));
}
