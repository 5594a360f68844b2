#include "engine/scene/Component.h"

#include "engine/reflect/TypeInfo.h"
#include "engine/runtime/InvokeScheduler.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/RoutineScheduler.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"

namespace engine
{
Component::Component() = default;
Component::~Component() = default;

const TypeDesc& Behaviour::GetType() const { return TypeOf<Behaviour>(); }

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const
{
    // Static because the function returns a reference, which must outlive the call.
    static const std::string empty;
    return gameObject_ ? gameObject_->name() : empty;
}

const std::string& Component::tag() const
{
    static const std::string untagged = "Untagged";
    return gameObject_ ? gameObject_->tag : untagged;
}

bool Component::CompareTag(const std::string& t) const { return tag() == t; }

void Component::SetEnabled(bool on)
{
    // Setting the same value again must not activate or deactivate the component a second time.
    if (enabled_ == on)
        return;
    // Stored before the scene is told, so code run from that call already sees the new state.
    // Without an object or scene the flag is all that changes.
    enabled_ = on;
    if (!gameObject_ || !gameObject_->scene())
        return;
    if (on)
        gameObject_->scene()->ActivateComponent(this);
    else
        gameObject_->scene()->DeactivateComponent(this);
}

bool Component::isActiveAndEnabled() const
{
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyPending();
}

RoutineHandle Component::StartCoroutine(Routine routine)
{
    Runtime* rt = Runtime::Current();
    if (!rt)
        return {};
    // Only the object's state is checked, not enabled_, so a disabled component on an active
    // object can still start a routine.
    if (!gameObject_ || !gameObject_->activeInHierarchy())
    {
        Log::Warning("Routine not started: object '" + name() + "' is inactive");
        return {};
    }
    return rt->routines().Start(std::move(routine), this);
}

void Component::StopCoroutine(const RoutineHandle& handle)
{
    if (Runtime* rt = Runtime::Current())
        rt->routines().Stop(handle);
}

void Component::StopAllCoroutines()
{
    if (Runtime* rt = Runtime::Current())
        rt->routines().StopOwnedBy(this);
}

void Component::Invoke(const std::string& method, float delay, Variant arg)
{
    // The -1 sits where InvokeRepeating passes its rate, since a single call has none.
    if (Runtime* rt = Runtime::Current())
        rt->invokes().Add(this, method, delay, -1.0f, std::move(arg));
}

void Component::InvokeRepeating(const std::string& method, float delay, float rate)
{
    if (Runtime* rt = Runtime::Current())
        rt->invokes().Add(this, method, delay, rate, {});
}

void Component::CancelInvoke()
{
    // The null takes the place of a method name, so the request isn't narrowed to one method; the
    // overload below passes the address of its name.
    if (Runtime* rt = Runtime::Current())
        rt->invokes().Cancel(this, nullptr);
}

void Component::CancelInvoke(const std::string& method)
{
    if (Runtime* rt = Runtime::Current())
        rt->invokes().Cancel(this, &method);
}

bool Component::IsInvoking(const std::string& method) const
{
    Runtime* rt = Runtime::Current();
    return rt && rt->invokes().IsInvoking(this, &method);
}

bool Component::IsInvoking() const
{
    Runtime* rt = Runtime::Current();
    return rt && rt->invokes().IsInvoking(this, nullptr);
}

// The result tells whether the method was found, not whether it succeeded: a std::exception thrown
// by it is logged and the call still returns true. Exceptions of other types pass through to the
// caller.
bool Component::CallMethod(const std::string& method, const Variant& arg)
{
    const MethodDesc* m = GetType().FindMethod(method);
    if (!m)
    {
        Log::Warning("No method '" + method + "' on " + GetType().name + " of '" + name() + "'");
        return false;
    }
    try
    {
        m->call(this, arg);
    }
    catch (const std::exception& e)
    {
        Log::Write(LogKind::Exception, GetType().name + "." + method + ": " + e.what());
    }
    return true;
}
} // namespace engine
