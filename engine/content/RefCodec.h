#pragma once
// JSON forms of scene references: object and component handles, event listener lists and layer masks.
#include "engine/reflect/TypeInfo.h"
#include "engine/runtime/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"

namespace engine
{
/// Finds the object a reference names ("Path/To/Object" or "Path#ComponentType"); logs and returns null
/// when there is none. componentType receives the part after '#'.
GameObject* ResolveRefObject(const Json& in, ReadContext& ctx, std::string& componentType);
Json WriteRefPath(const Object* target, WriteContext& ctx);

template <class T> struct Codec<Ref<T>>
{
    static void Write(Json& out, const Ref<T>& v, WriteContext& ctx)
    {
        T* p = v.get();
        const Object* o = nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            o = p;
        else
            o = dynamic_cast<const Object*>(p);
        out = WriteRefPath(o, ctx);
    }
    static void Read(const Json& in, Ref<T>& v, ReadContext& ctx)
    {
        if (in.is_null())
        {
            v = nullptr;
            return;
        }
        std::string type;
        GameObject* g = ResolveRefObject(in, ctx, type);
        if (!g)
            return;
        if constexpr (std::is_same_v<T, GameObject>)
            v = g;
        else if constexpr (std::is_same_v<T, Object>)
            v = type.empty() ? static_cast<Object*>(g) : static_cast<Object*>(g->GetComponentByTypeName(type));
        else
        {
            T* t = type.empty() ? g->GetComponent<T>() : dynamic_cast<T*>(g->GetComponentByTypeName(type));
            if (!t)
                return ctx.Warn("object '" + g->name() + "' has no such component" + (type.empty() ? "" : " " + type));
            v = t;
        }
    }
};

template <> struct Codec<PersistentEvent>
{
    static void Write(Json& out, const PersistentEvent& e, WriteContext& ctx);
    static void Read(const Json& in, PersistentEvent& e, ReadContext& ctx);
};

/// Layer masks read from a number, a layer name, a list of names, "Everything" or "Nothing".
template <> struct Codec<LayerMask>
{
    static void Write(Json& out, const LayerMask& m, WriteContext& ctx);
    static void Read(const Json& in, LayerMask& m, ReadContext& ctx);
};

/// Variant values in listener arguments.
template <> struct Codec<Variant>
{
    static void Write(Json& out, const Variant& v, WriteContext& ctx);
    static void Read(const Json& in, Variant& v, ReadContext& ctx);
};
} // namespace engine
