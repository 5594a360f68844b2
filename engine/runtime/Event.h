#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/Variant.h"
#include "engine/scene/Object.h"

namespace engine
{
class Component;

/// One listener set in a scene file: a method by name on a component of a target object,
/// with an optional fixed argument (otherwise the event's own argument is passed). "SetActive" on a game
/// object shows or hides the object itself.
struct EventListener
{
    Ref<Object> target;    ///< the game object (or component) named by the file's path
    std::string component; ///< component type name on the target; empty: the first that has the method
    std::string method;
    Variant argument;       ///< used when set
    std::string targetPath; ///< as written in the file, for log lines
};

/// A scene event: persistent listeners from the scene file, then code listeners, called in list order.
class PersistentEvent
{
  public:
    std::vector<EventListener> listeners;

    /// Adds a code listener; the returned id removes it.
    int AddListener(std::function<void(const Variant&)> fn);
    void RemoveListener(int id);
    void RemoveAllListeners();
    /// Calls every listener now, in order. A listener whose target is gone is skipped with a log line.
    void Invoke(const Variant& arg = {}) const;
    std::size_t GetPersistentEventCount() const { return listeners.size(); }

  private:
    struct CodeListener
    {
        int id;
        std::function<void(const Variant&)> fn;
    };
    std::vector<CodeListener> code_;
    int nextId_ = 1;
};
} // namespace engine
