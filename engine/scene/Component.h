#pragma once
#include <string>
#include <vector>

#include "engine/reflect/TypeInfo.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Variant.h"
#include "engine/scene/Object.h"

namespace engine
{
class GameObject;
class Transform;
class TypeDesc;
class Collider;
struct Collision;
struct ControllerColliderHit;

/// Declares a component type: its name for scene files, its base for inherited fields and the type record.
/// Every component class names itself with this macro in its body.
#define ENGINE_COMPONENT(Type, Base)                                                                                   \
  public:                                                                                                              \
    using Super = Base;                                                                                                \
    static constexpr const char* kTypeName = #Type;                                                                    \
    const ::engine::TypeDesc& GetType() const override { return ::engine::TypeOf<Type>(); }                            \
                                                                                                                       \
  private:

/// Game or engine code attached to a game object. The engine calls the hooks below; see Hooks.
class Component : public Object
{
  public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    /// Enabled flag of this component; hooks run only while it and its object are active.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    virtual const TypeDesc& GetType() const = 0;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    /// Starts a routine owned by this component; its first segment runs inside this call.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    /// Delayed and repeating calls of a method registered by name in the type's Reflect.
    void Invoke(const std::string& method, float delay, Variant arg = {});
    void InvokeRepeating(const std::string& method, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking(const std::string& method) const;
    bool IsInvoking() const;

    /// Calls a registered method now; false (and a log line) when there is none of that name.
    bool CallMethod(const std::string& method, const Variant& arg = {});

  protected:
    /// When the object is created (scene load: after every object of the scene exists and has its fields).
    virtual void Awake() {}
    /// Each time the component becomes active and enabled.
    virtual void OnEnable() {}
    /// Once, before the first FixedUpdate or Update after it is enabled.
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    /// Immediate-mode interface pass, after rendering.
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    /// Once, at the end of the frame in which it or its object was destroyed, or at scene unload.
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnControllerColliderHit(const ControllerColliderHit& /*hit*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    /// Component-only: called when a sibling is added or removed, or the parent chain changes.
    virtual void OnTransformParentChanged() {}

  private:
    friend class GameObject;
    friend class Scene;
    friend struct Hooks;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // OnEnable ran without a matching OnDisable
    bool startQueued_ = false;
};

/// Behaviour: a component written by the game (the hooks are the same; the name marks intent).
class Behaviour : public Component
{
  public:
    const TypeDesc& GetType() const override;
    using Super = Component;
    static constexpr const char* kTypeName = "Behaviour";
};

/// The engine's only way to call the protected hooks (physics, ui and input modules use it).
struct Hooks
{
    static void Awake(Component& c) { c.Awake(); }
    static void OnEnable(Component& c) { c.OnEnable(); }
    static void Start(Component& c) { c.Start(); }
    static void FixedUpdate(Component& c) { c.FixedUpdate(); }
    static void Update(Component& c) { c.Update(); }
    static void LateUpdate(Component& c) { c.LateUpdate(); }
    static void OnGUI(Component& c) { c.OnGUI(); }
    static void OnDisable(Component& c) { c.OnDisable(); }
    static void OnDestroy(Component& c) { c.OnDestroy(); }
    static void OnTriggerEnter(Component& c, Collider* o) { c.OnTriggerEnter(o); }
    static void OnTriggerStay(Component& c, Collider* o) { c.OnTriggerStay(o); }
    static void OnTriggerExit(Component& c, Collider* o) { c.OnTriggerExit(o); }
    static void OnCollisionEnter(Component& c, const Collision& o) { c.OnCollisionEnter(o); }
    static void OnCollisionStay(Component& c, const Collision& o) { c.OnCollisionStay(o); }
    static void OnCollisionExit(Component& c, const Collision& o) { c.OnCollisionExit(o); }
    static void OnControllerColliderHit(Component& c, const ControllerColliderHit& h) { c.OnControllerColliderHit(h); }
    static void OnApplicationFocus(Component& c, bool f) { c.OnApplicationFocus(f); }
    static void OnApplicationPause(Component& c, bool p) { c.OnApplicationPause(p); }
    static void OnApplicationQuit(Component& c) { c.OnApplicationQuit(); }
    static void OnTransformParentChanged(Component& c) { c.OnTransformParentChanged(); }
};
} // namespace engine

// Component's look-up templates need the whole GameObject.
#include "engine/scene/GameObject.h"
