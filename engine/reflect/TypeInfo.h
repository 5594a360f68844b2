#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/Variant.h"

namespace engine
{
class Object;
class GameObject;
class Record;
using Json = nlohmann::json;

/// Where a value is being read from, for log lines, and how object references resolve.
class Asset;

struct ReadContext
{
    std::string file;              ///< content or save file being read
    std::vector<std::string> path; ///< field path inside it
    /// Finds an object by path (content files); null outside scene loading.
    std::function<GameObject*(const std::string& path)> findObject;
    /// Maps a layer name to its number; -1 when unknown.
    std::function<int(const std::string& name)> layerByName;
    /// When set, assets written as {"$asset": n} are taken from this table (copies of live objects).
    const std::vector<std::shared_ptr<Asset>>* sharedAssets = nullptr;
    int warnings = 0;
    /// The field paths that warned ("playerData.wallet.currency"), in order, at most kMaxDropped of them.
    std::vector<std::string> dropped;
    static constexpr std::size_t kMaxDropped = 32;

    /// One log line naming the file and the field.
    void Warn(const std::string& message);
    std::string Where() const;
    /// The field path alone, without the file.
    std::string PathText() const;
};

/// How a value is being written; references to objects become paths through objectPath.
struct WriteContext
{
    std::function<std::string(const Object*)> objectPath;
    /// When set, assets are written as {"$asset": n} into this table instead of by path.
    std::vector<std::shared_ptr<Asset>>* sharedAssets = nullptr;
};

/// JSON form of one C++ type. Specialised in Codec.h for every kind of field the game uses.
template <class T, class Enable = void> struct Codec;

/// A field of a reflected type: its name and how to read and write it on an instance.
struct FieldDesc
{
    std::string name;
    std::function<void(void* obj, const Json& in, ReadContext& ctx)> read;
    std::function<void(const void* obj, Json& out, WriteContext& ctx)> write;
};

enum class ArgKind
{
    None,
    Int,
    Float,
    String,
    Bool,
    Object
};

/// A method callable by name with none or one argument (delayed calls, scene events, widget bindings).
struct MethodDesc
{
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Object* self, const Variant& arg)> call;
};

/// Everything the engine knows of a component or record type.
class TypeDesc
{
  public:
    std::string name;
    std::type_index cppType = typeid(void);
    const TypeDesc* base = nullptr;
    std::vector<FieldDesc> fields;
    std::vector<MethodDesc> methods;
    std::function<Object*()> createObject;                 ///< components
    std::function<std::shared_ptr<Record>()> createRecord; ///< polymorphic records

    /// Looks through this type and its bases.
    const FieldDesc* FindField(std::string_view field) const;
    const MethodDesc* FindMethod(std::string_view method) const;
    bool IsA(const TypeDesc& other) const;
    /// Every field, bases first.
    std::vector<const FieldDesc*> AllFields() const;
};

/// Builder handed to a type's static Reflect function.
template <class T> class TypeInfo
{
  public:
    explicit TypeInfo(TypeDesc& desc) : desc_(desc) {}

    template <class C, class F> TypeInfo& Field(const char* name, F C::*member)
    {
        static_assert(std::is_base_of_v<C, T>, "field of another type");
        FieldDesc f;
        f.name = name;
        f.read = [member](void* obj, const Json& in, ReadContext& ctx)
        { Codec<F>::Read(in, static_cast<T*>(obj)->*member, ctx); };
        f.write = [member](const void* obj, Json& out, WriteContext& ctx)
        { Codec<F>::Write(out, static_cast<const T*>(obj)->*member, ctx); };
        desc_.fields.push_back(std::move(f));
        return *this;
    }

    template <class C, class R> TypeInfo& Method(const char* name, R (C::*fn)())
    {
        return AddMethod(name, ArgKind::None, [fn](Object* self, const Variant&) { (Self(self)->*fn)(); });
    }
    template <class C, class R, class A> TypeInfo& Method(const char* name, R (C::*fn)(A))
    {
        using Arg = std::remove_cvref_t<A>;
        if constexpr (std::is_same_v<Arg, bool>)
            return AddMethod(name, ArgKind::Bool, [fn](Object* s, const Variant& v) { (Self(s)->*fn)(v.AsBool()); });
        else if constexpr (std::is_enum_v<Arg>)
            return AddMethod(name, ArgKind::Int,
                             [fn](Object* s, const Variant& v) { (Self(s)->*fn)(static_cast<Arg>(v.AsInt())); });
        else if constexpr (std::is_integral_v<Arg>)
            return AddMethod(name, ArgKind::Int,
                             [fn](Object* s, const Variant& v) { (Self(s)->*fn)(static_cast<Arg>(v.AsInt())); });
        else if constexpr (std::is_floating_point_v<Arg>)
            return AddMethod(name, ArgKind::Float,
                             [fn](Object* s, const Variant& v) { (Self(s)->*fn)(static_cast<Arg>(v.AsFloat())); });
        else if constexpr (std::is_same_v<Arg, std::string>)
            return AddMethod(name, ArgKind::String,
                             [fn](Object* s, const Variant& v) { (Self(s)->*fn)(v.AsString()); });
        else if constexpr (std::is_pointer_v<Arg>)
            return AddMethod(name, ArgKind::Object,
                             [fn](Object* s, const Variant& v) { (Self(s)->*fn)(dynamic_cast<Arg>(v.AsObject())); });
        else
            static_assert(sizeof(A) == 0,
                          "a method called by name takes none or one int, float, string, bool or object");
    }

    TypeDesc& desc() { return desc_; }

  private:
    static T* Self(Object* o)
    {
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T*>(o);
        else
            return nullptr;
    }
    TypeInfo& AddMethod(const char* name, ArgKind kind, std::function<void(Object*, const Variant&)> call)
    {
        desc_.methods.push_back(MethodDesc{name, kind, std::move(call)});
        return *this;
    }
    TypeDesc& desc_;
};

/// Name to type, for scene files and polymorphic records.
class TypeRegistry
{
  public:
    static void Add(const TypeDesc& desc);
    static const TypeDesc* Find(std::string_view name);
    static std::vector<const TypeDesc*> All();
};

namespace detail
{
template <class T>
concept HasReflect = requires(TypeInfo<T>& t)
{
    T::Reflect(t);
};
template <class T>
concept HasSuper = requires
{
    typename T::Super;
};
template <class T>
concept HasTypeName = requires
{
    T::kTypeName;
};
} // namespace detail

template <class T> const TypeDesc& TypeOf();

namespace detail
{
template <class T> TypeDesc* BuildType()
{
    auto* d = new TypeDesc(); // lives for the process, like the type itself
    if constexpr (HasTypeName<T>)
        d->name = T::kTypeName;
    else
        d->name = typeid(T).name();
    d->cppType = typeid(T);
    if constexpr (HasSuper<T>)
    {
        if constexpr (!std::is_same_v<typename T::Super, T>)
            d->base = &TypeOf<typename T::Super>();
    }
    if constexpr (std::is_base_of_v<Object, T> && std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        d->createObject = []() -> Object* { return new T(); };
    if constexpr (std::is_base_of_v<Record, T> && std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        d->createRecord = []() -> std::shared_ptr<Record> { return std::make_shared<T>(); };
    if constexpr (HasReflect<T>)
    {
        TypeInfo<T> info(*d);
        T::Reflect(info);
    }
    return d;
}
} // namespace detail

template <class T> const TypeDesc& TypeOf()
{
    static const TypeDesc* desc = detail::BuildType<T>();
    return *desc;
}

/// Makes a type known by name to scene files and polymorphic lists.
template <class T> void RegisterType() { TypeRegistry::Add(TypeOf<T>()); }

/// Base of records that are stored in polymorphic lists (each element keeps its kind).
class Record
{
  public:
    using Super = Record;
    static constexpr const char* kTypeName = "Record";
    virtual ~Record() = default;
    virtual const TypeDesc& GetRecordType() const { return TypeOf<Record>(); }
};

#define ENGINE_RECORD(Type, Base)                                                                                      \
  public:                                                                                                              \
    using Super = Base;                                                                                                \
    static constexpr const char* kTypeName = #Type;                                                                    \
    const ::engine::TypeDesc& GetRecordType() const override { return ::engine::TypeOf<Type>(); }                      \
                                                                                                                       \
  private:

/// Writes and reads a whole reflected value as JSON.
template <class T> Json ToJson(const T& value);
template <class T> void FromJson(const Json& in, T& value, ReadContext& ctx);
template <class T> void FromJson(const Json& in, T& value)
{
    ReadContext ctx;
    FromJson(in, value, ctx);
}

/// Reads the fields present in `in` onto a reflected instance; absent fields keep their values.
void ReadFields(const TypeDesc& type, void* obj, const Json& in, ReadContext& ctx, bool warnUnknown = true);
void WriteFields(const TypeDesc& type, const void* obj, Json& out, WriteContext& ctx);
} // namespace engine

#include "engine/reflect/Codec.h"
