#pragma once
// JSON forms of field types. Included by TypeInfo.h; specialise Codec<T> for new kinds.
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/reflect/Asset.h"

namespace engine
{
/// Float written as the shortest text that reads back to the same float.
Json FloatJson(float v);
/// "[i]", the path segment of a list element in log lines.
std::string IndexSegment(std::size_t i);
/// Reads a finite number (or a numeric string); false when the value is not one ("nan" and "inf" are not).
bool ReadNumber(const Json& in, double& out);
/// Reads a finite number that a float holds; false otherwise.
bool ReadFloat(const Json& in, float& out);

namespace detail
{
/// True when d is a whole number that T holds; converting anything else to T is undefined.
template <class T> bool IsWholeIn(double d)
{
    // max() + 1 is a power of two, exact in a double, even where max() itself is not.
    return d >= static_cast<double>(std::numeric_limits<T>::min()) &&
           d < static_cast<double>(std::numeric_limits<T>::max()) + 1.0 && d == std::trunc(d);
}
} // namespace detail

/// Enum names: specialise with `static constexpr std::pair<E, const char*> kEntries[]` and
/// `static constexpr bool kSaveAsNumber`. Without it an enum reads and writes as its number.
template <class E> struct EnumTraits
{
    static constexpr bool kDefined = false;
};

template <class T> struct Codec<T, std::enable_if_t<std::is_same_v<T, bool>>>
{
    static void Write(Json& out, const T& v, WriteContext&) { out = v; }
    static void Read(const Json& in, T& v, ReadContext& ctx)
    {
        if (in.is_boolean())
            v = in.get<bool>();
        else if (in.is_number_integer())
            v = in.get<long long>() != 0;
        else
            ctx.Warn("expected true or false");
    }
};

template <class T> struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
{
    static void Write(Json& out, const T& v, WriteContext&) { out = v; }
    static void Read(const Json& in, T& v, ReadContext& ctx)
    {
        double d = 0;
        if (!ReadNumber(in, d))
            return ctx.Warn("expected a whole number");
        if (!detail::IsWholeIn<T>(d))
            return ctx.Warn("expected a whole number that fits, got " + in.dump());
        v = static_cast<T>(d);
    }
};

template <class T> struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>>
{
    static void Write(Json& out, const T& v, WriteContext&)
    {
        if constexpr (std::is_same_v<T, float>)
            out = FloatJson(v);
        else
            out = v;
    }
    static void Read(const Json& in, T& v, ReadContext& ctx)
    {
        if constexpr (std::is_same_v<T, float>)
        {
            if (!ReadFloat(in, v))
                ctx.Warn("expected a finite number, got " + in.dump());
        }
        else
        {
            double d = 0;
            if (!ReadNumber(in, d))
                return ctx.Warn("expected a finite number, got " + in.dump());
            v = static_cast<T>(d);
        }
    }
};

template <> struct Codec<std::string>
{
    static void Write(Json& out, const std::string& v, WriteContext&) { out = v; }
    static void Read(const Json& in, std::string& v, ReadContext& ctx)
    {
        if (in.is_string())
            v = in.get<std::string>();
        else if (in.is_null())
            v.clear();
        else
            ctx.Warn("expected text");
    }
};

template <class E> struct Codec<E, std::enable_if_t<std::is_enum_v<E>>>
{
    static void Write(Json& out, const E& v, WriteContext&)
    {
        if constexpr (EnumTraits<E>::kDefined)
        {
            if constexpr (!EnumTraits<E>::kSaveAsNumber)
                for (const auto& [value, name] : EnumTraits<E>::kEntries)
                    if (value == v)
                    {
                        out = name;
                        return;
                    }
        }
        out = static_cast<long long>(v);
    }
    static void Read(const Json& in, E& v, ReadContext& ctx)
    {
        if (in.is_string())
        {
            if constexpr (EnumTraits<E>::kDefined)
            {
                for (const auto& [value, name] : EnumTraits<E>::kEntries)
                    if (in.get<std::string>() == name)
                    {
                        v = value;
                        return;
                    }
            }
            return ctx.Warn("unknown value " + in.dump());
        }
        double d = 0;
        if (!ReadNumber(in, d))
            return ctx.Warn("expected a name or a number");
        if (!detail::IsWholeIn<std::underlying_type_t<E>>(d))
            return ctx.Warn("unknown value " + in.dump());
        v = static_cast<E>(static_cast<std::underlying_type_t<E>>(d));
    }
};

/// Reads n floats from an array or from an object with the given keys.
bool ReadFloats(const Json& in, float* out, int n, const char* const* keys, ReadContext& ctx);

template <> struct Codec<Vector2>
{
    static void Write(Json& out, const Vector2& v, WriteContext&)
    {
        out = Json::array({FloatJson(v.x), FloatJson(v.y)});
    }
    static void Read(const Json& in, Vector2& v, ReadContext& ctx)
    {
        static const char* const keys[] = {"x", "y"};
        float f[2] = {v.x, v.y};
        if (ReadFloats(in, f, 2, keys, ctx))
            v = {f[0], f[1]};
    }
};
template <> struct Codec<Vector3>
{
    static void Write(Json& out, const Vector3& v, WriteContext&)
    {
        out = Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)});
    }
    static void Read(const Json& in, Vector3& v, ReadContext& ctx)
    {
        static const char* const keys[] = {"x", "y", "z"};
        float f[3] = {v.x, v.y, v.z};
        if (ReadFloats(in, f, 3, keys, ctx))
            v = {f[0], f[1], f[2]};
    }
};
template <> struct Codec<Vector4>
{
    static void Write(Json& out, const Vector4& v, WriteContext&)
    {
        out = Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z), FloatJson(v.w)});
    }
    static void Read(const Json& in, Vector4& v, ReadContext& ctx)
    {
        static const char* const keys[] = {"x", "y", "z", "w"};
        float f[4] = {v.x, v.y, v.z, v.w};
        if (ReadFloats(in, f, 4, keys, ctx))
            v = {f[0], f[1], f[2], f[3]};
    }
};
/// Quaternions read from three Euler degrees [x, y, z] or four components [x, y, z, w]; written as four.
template <> struct Codec<Quaternion>
{
    static void Write(Json& out, const Quaternion& q, WriteContext&)
    {
        out = Json::array({FloatJson(q.x), FloatJson(q.y), FloatJson(q.z), FloatJson(q.w)});
    }
    static void Read(const Json& in, Quaternion& q, ReadContext& ctx);
};
/// Colours read from [r, g, b(, a)] in 0..1, "#RRGGBB(AA)" or {r, g, b, a}.
template <> struct Codec<Color>
{
    static void Write(Json& out, const Color& c, WriteContext&)
    {
        out = Json::array({FloatJson(c.r), FloatJson(c.g), FloatJson(c.b), FloatJson(c.a)});
    }
    static void Read(const Json& in, Color& c, ReadContext& ctx);
};
template <> struct Codec<Rgba8>
{
    static void Write(Json& out, const Rgba8& c, WriteContext&) { out = Json::array({c.r, c.g, c.b, c.a}); }
    static void Read(const Json& in, Rgba8& c, ReadContext& ctx);
};
template <> struct Codec<Rect>
{
    static void Write(Json& out, const Rect& r, WriteContext&)
    {
        out = Json::array({FloatJson(r.x), FloatJson(r.y), FloatJson(r.width), FloatJson(r.height)});
    }
    static void Read(const Json& in, Rect& r, ReadContext& ctx)
    {
        static const char* const keys[] = {"x", "y", "width", "height"};
        float f[4] = {r.x, r.y, r.width, r.height};
        if (ReadFloats(in, f, 4, keys, ctx))
            r = {f[0], f[1], f[2], f[3]};
    }
};

template <class T> struct Codec<std::vector<T>>
{
    static void Write(Json& out, const std::vector<T>& v, WriteContext& ctx)
    {
        out = Json::array();
        for (const auto& e : v)
        {
            Json j;
            Codec<T>::Write(j, e, ctx);
            out.push_back(std::move(j));
        }
    }
    static void Read(const Json& in, std::vector<T>& v, ReadContext& ctx)
    {
        if (in.is_null())
            return v.clear();
        if (!in.is_array())
            return ctx.Warn("expected a list");
        v.clear();
        v.reserve(in.size());
        for (std::size_t i = 0; i < in.size(); ++i)
        {
            ctx.path.push_back(IndexSegment(i));
            T e{};
            Codec<T>::Read(in[i], e, ctx);
            v.push_back(std::move(e));
            ctx.path.pop_back();
        }
    }
};

template <class T> struct Codec<std::optional<T>>
{
    static void Write(Json& out, const std::optional<T>& v, WriteContext& ctx)
    {
        if (v)
            Codec<T>::Write(out, *v, ctx);
        else
            out = nullptr;
    }
    static void Read(const Json& in, std::optional<T>& v, ReadContext& ctx)
    {
        if (in.is_null())
            return v.reset();
        T e = v ? *v : T{};
        Codec<T>::Read(in, e, ctx);
        v = std::move(e);
    }
};

/// Dictionaries with text keys are JSON objects; any other key type is a list of {key, value} pairs,
/// which keeps float keys exact.
template <class M> struct MapCodec
{
    using K = typename M::key_type;
    using V = typename M::mapped_type;
    static void Write(Json& out, const M& m, WriteContext& ctx)
    {
        if constexpr (std::is_same_v<K, std::string>)
        {
            out = Json::object();
            for (const auto& [k, v] : m)
                Codec<V>::Write(out[k], v, ctx);
        }
        else
        {
            out = Json::array();
            for (const auto& [k, v] : m)
            {
                Json pair = Json::object();
                Codec<K>::Write(pair["key"], k, ctx);
                Codec<V>::Write(pair["value"], v, ctx);
                out.push_back(std::move(pair));
            }
        }
    }
    static void Read(const Json& in, M& m, ReadContext& ctx)
    {
        if (in.is_null())
            return m.clear();
        m.clear();
        if constexpr (std::is_same_v<K, std::string>)
        {
            if (!in.is_object())
                return ctx.Warn("expected a dictionary");
            for (auto it = in.begin(); it != in.end(); ++it)
            {
                ctx.path.push_back(it.key());
                V v{};
                Codec<V>::Read(it.value(), v, ctx);
                m.emplace(it.key(), std::move(v));
                ctx.path.pop_back();
            }
        }
        else
        {
            if (!in.is_array())
                return ctx.Warn("expected a list of key and value pairs");
            for (std::size_t i = 0; i < in.size(); ++i)
            {
                const Json& pair = in[i];
                if (!pair.is_object() || !pair.contains("key"))
                {
                    ctx.Warn("entry " + std::to_string(i) + " has no key");
                    continue;
                }
                ctx.path.push_back(IndexSegment(i));
                K k{};
                V v{};
                const int before = ctx.warnings;
                Codec<K>::Read(pair["key"], k, ctx);
                if (ctx.warnings != before)
                {
                    // A key that did not read would land on the default key and merge into another entry.
                    ctx.path.pop_back();
                    continue;
                }
                if (pair.contains("value"))
                    Codec<V>::Read(pair["value"], v, ctx);
                m.insert_or_assign(std::move(k), std::move(v));
                ctx.path.pop_back();
            }
        }
    }
};
template <class K, class V, class C, class A> struct Codec<std::map<K, V, C, A>> : MapCodec<std::map<K, V, C, A>>
{
};
template <class K, class V, class H, class E, class A>
struct Codec<std::unordered_map<K, V, H, E, A>> : MapCodec<std::unordered_map<K, V, H, E, A>>
{
};

/// Reflected records: a JSON object of their fields; unknown keys are reported, absent ones keep defaults.
template <class T> struct Codec<T, std::enable_if_t<detail::HasReflect<T> && !std::is_base_of_v<Object, T>>>
{
    static void Write(Json& out, const T& v, WriteContext& ctx)
    {
        out = Json::object();
        WriteFields(TypeOf<T>(), &v, out, ctx);
    }
    static void Read(const Json& in, T& v, ReadContext& ctx)
    {
        if (!in.is_object())
            return ctx.Warn("expected a record");
        ReadFields(TypeOf<T>(), &v, in, ctx);
    }
};

/// Shared records: null stays null. Records derived from Record keep their kind in "$type".
template <class T>
struct Codec<std::shared_ptr<T>, std::enable_if_t<!std::is_base_of_v<Object, T> && !std::is_base_of_v<Asset, T>>>
{
    static void Write(Json& out, const std::shared_ptr<T>& v, WriteContext& ctx)
    {
        if (!v)
        {
            out = nullptr;
            return;
        }
        if constexpr (std::is_base_of_v<Record, T>)
        {
            const TypeDesc& type = v->GetRecordType();
            out = Json::object();
            out["$type"] = type.name;
            // Fields are read through the most derived type; reflected bases come first in each class.
            WriteFields(type, dynamic_cast<const void*>(v.get()), out, ctx);
        }
        else
            Codec<T>::Write(out, *v, ctx);
    }
    static void Read(const Json& in, std::shared_ptr<T>& v, ReadContext& ctx)
    {
        if (in.is_null())
            return v.reset();
        if constexpr (std::is_base_of_v<Record, T>)
        {
            const TypeDesc* type = &TypeOf<T>();
            if (in.is_object() && in.contains("$type") && in["$type"].is_string())
            {
                const TypeDesc* named = TypeRegistry::Find(in["$type"].get<std::string>());
                if (named && named->IsA(TypeOf<T>()) && named->createRecord)
                    type = named;
                else
                    ctx.Warn("unknown record kind " + in["$type"].dump());
            }
            if (!type->createRecord)
                return ctx.Warn("cannot make a record of kind " + type->name);
            std::shared_ptr<Record> made = type->createRecord();
            if (!in.is_object())
                return ctx.Warn("expected a record");
            ReadFields(*type, dynamic_cast<void*>(made.get()), in, ctx);
            v = std::dynamic_pointer_cast<T>(made);
        }
        else
        {
            auto made = std::make_shared<T>();
            Codec<T>::Read(in, *made, ctx);
            v = std::move(made);
        }
    }
};

/// Content assets: written as their content path; read from a path or, where the type has an inline
/// form (a generated mesh, an inline material), from an object.
Json WriteAssetRef(const std::shared_ptr<Asset>& asset, WriteContext& ctx);
std::shared_ptr<Asset> ReadAssetRef(const Json& in, std::type_index type, ReadContext& ctx);

template <class T> struct Codec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>>
{
    static void Write(Json& out, const std::shared_ptr<T>& v, WriteContext& ctx) { out = WriteAssetRef(v, ctx); }
    static void Read(const Json& in, std::shared_ptr<T>& v, ReadContext& ctx)
    {
        if (in.is_null())
            return v.reset();
        auto a = ReadAssetRef(in, std::type_index(typeid(T)), ctx);
        auto t = std::dynamic_pointer_cast<T>(a);
        if (a && !t)
            return ctx.Warn("asset of the wrong kind");
        if (t)
            v = std::move(t);
    }
};

template <class T> Json ToJson(const T& value)
{
    Json out;
    WriteContext ctx;
    Codec<T>::Write(out, value, ctx);
    return out;
}
template <class T> void FromJson(const Json& in, T& value, ReadContext& ctx) { Codec<T>::Read(in, value, ctx); }
} // namespace engine
