/*
 * Runs a scene event by calling its two listener lists in turn. Invoke first walks the listeners
 * named in the scene file, resolving each target, then its component, then the method by name.
 * After that it calls the functions registered in code. Both loops run over copies, so a change
 * made by a listener leaves the loop in progress alone.
 */
#include "engine/runtime/Event.h"

#include "engine/reflect/TypeInfo.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"

namespace engine
{
int PersistentEvent::AddListener(std::function<void(const Variant&)> fn)
{
    // Ids count up from 1 and are not handed out again, so a stale id cannot remove a later
    // listener.
    int id = nextId_++;
    code_.push_back({id, std::move(fn)});
    return id;
}

void PersistentEvent::RemoveListener(int id)
{
    std::erase_if(code_, [id](const CodeListener& l) { return l.id == id; });
}

void PersistentEvent::RemoveAllListeners() { code_.clear(); }

void PersistentEvent::Invoke(const Variant& arg) const
{
    // Copies: a listener may change the lists it is called from.
    std::vector<EventListener> persistent = listeners;
    for (const EventListener& l : persistent)
    {
        Object* target = l.target.get();
        if (!target)
        {
            Log::Warning("Event listener target '" + l.targetPath + "' is gone; '" + l.method + "' not called");
            continue;
        }
        Component* comp = dynamic_cast<Component*>(target);
        if (auto* g = dynamic_cast<GameObject*>(target))
        {
            // Showing and hiding an object is the one call an object answers itself; every other name is a
            // component's method.
            if (l.method == "SetActive" && l.component.empty())
            {
                g->SetActive((l.argument.empty() ? arg : l.argument).AsBool());
                continue;
            }
            comp = nullptr;
            // A named component is taken without checking for the method. With no name, the first
            // component in list order that has the method wins, and later ones with the same
            // method are not called.
            if (!l.component.empty())
                comp = g->GetComponentByTypeName(l.component);
            else
                for (auto& c : g->components())
                    if (c->GetType().FindMethod(l.method))
                    {
                        comp = c.get();
                        break;
                    }
        }
        if (!comp)
        {
            Log::Warning("Event listener on '" + l.targetPath + "': no component " +
                         (l.component.empty() ? std::string("with method ") + l.method : l.component));
            continue;
        }
        comp->CallMethod(l.method, l.argument.empty() ? arg : l.argument);
    }
    // Copied only now, so a code listener added by one of the persistent listeners above is still
    // called in this Invoke.
    std::vector<CodeListener> code = code_;
    for (const CodeListener& l : code)
        l.fn(arg);
}
} // namespace engine
