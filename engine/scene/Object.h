#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace engine
{
/// Index and generation of a live engine object; a stale id resolves to null.
struct ObjectId
{
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
    explicit operator bool() const { return generation != 0; }
};

/// Base of everything a handle can point at: game objects and components.
class Object
{
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    /// A number unique among live objects, like an instance id.
    std::int64_t GetInstanceID() const { return (static_cast<std::int64_t>(id_.generation) << 32) | id_.index; }
    /// True once Destroy has been called (the object goes at the end of the frame).
    bool destroyPending() const { return destroyPending_; }

    /// Resolves an id; null when the object is gone.
    static Object* Resolve(ObjectId id);
    static std::size_t LiveCount();

  private:
    friend class Scene;
    friend class GameObject;
    ObjectId id_;
    bool destroyPending_ = false;
};

/// Generation-checked handle: reads as null once its object is destroyed.
template <class T> class Ref
{
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Assign(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>> Ref(const Ref<U>& o)
    {
        Assign(o.get());
    }
    Ref& operator=(T* p)
    {
        Assign(p);
        return *this;
    }
    Ref& operator=(std::nullptr_t)
    {
        id_ = {};
        return *this;
    }

    T* get() const
    {
        Object* o = Object::Resolve(id_);
        if (!o)
            return nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T*>(o);
        else
            return dynamic_cast<T*>(o);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    ObjectId id() const { return id_; }

  private:
    void Assign(T* p)
    {
        if (!p)
        {
            id_ = {};
            return;
        }
        if constexpr (std::is_base_of_v<Object, T>)
            id_ = static_cast<const Object*>(p)->id();
        else
        {
            const Object* o = dynamic_cast<const Object*>(p);
            id_ = o ? o->id() : ObjectId{};
        }
    }
    ObjectId id_;
};
} // namespace engine
