#include "engine/content/RefCodec.h"

#include <limits>

#include "engine/runtime/Log.h"

namespace engine
{
GameObject* ResolveRefObject(const Json& in, ReadContext& ctx, std::string& componentType)
{
    if (!in.is_string())
    {
        ctx.Warn("expected a path to an object");
        return nullptr;
    }
    std::string path = in.get<std::string>();
    std::size_t hash = path.rfind('#');
    if (hash != std::string::npos)
    {
        componentType = path.substr(hash + 1);
        path = path.substr(0, hash);
    }
    if (!ctx.findObject)
    {
        ctx.Warn("object references can only be read from scene and template files");
        return nullptr;
    }
    GameObject* g = ctx.findObject(path);
    if (!g)
        ctx.Warn("no object at '" + path + "'");
    return g;
}

Json WriteRefPath(const Object* target, WriteContext& ctx)
{
    if (!target)
        return nullptr;
    if (ctx.objectPath)
        return ctx.objectPath(target);
    // Without a mapping the handle itself is written; it means something only in this process.
    return "@" + std::to_string(target->id().index) + ":" + std::to_string(target->id().generation);
}

void Codec<Variant>::Write(Json& out, const Variant& v, WriteContext& ctx)
{
    std::visit(
        [&](const auto& x)
        {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, std::monostate>)
                out = nullptr;
            else if constexpr (std::is_same_v<X, Object*>)
                out = Json{{"object", WriteRefPath(x, ctx)}};
            else if constexpr (std::is_same_v<X, float>)
                out = FloatJson(x);
            else
                out = x;
        },
        v.value);
}

void Codec<Variant>::Read(const Json& in, Variant& v, ReadContext& ctx)
{
    if (in.is_null())
        v = Variant();
    else if (in.is_boolean())
        v = Variant(in.get<bool>());
    else if (in.is_number_integer() && in.get<long long>() >= std::numeric_limits<int>::min() &&
             in.get<long long>() <= std::numeric_limits<int>::max())
        v = Variant(static_cast<int>(in.get<long long>()));
    else if (float f = 0.0f; in.is_number() && ReadFloat(in, f))
        v = Variant(f);
    else if (in.is_number())
        ctx.Warn("expected a number a float holds, got " + in.dump());
    else if (in.is_string())
        v = Variant(in.get<std::string>());
    else if (in.is_object() && in.contains("object"))
    {
        std::string type;
        GameObject* g = ResolveRefObject(in["object"], ctx, type);
        Object* o = g;
        if (g && !type.empty())
            o = g->GetComponentByTypeName(type);
        v = Variant(o);
    }
    else
        ctx.Warn("expected a number, text, true/false or {\"object\": path}");
}

void Codec<PersistentEvent>::Write(Json& out, const PersistentEvent& e, WriteContext& ctx)
{
    out = Json::array();
    for (const EventListener& l : e.listeners)
    {
        Json j = Json::object();
        Object* t = l.target.get();
        j["target"] = t ? WriteRefPath(t, ctx) : Json(l.targetPath);
        if (!l.component.empty())
            j["component"] = l.component;
        j["method"] = l.method;
        if (!l.argument.empty())
            Codec<Variant>::Write(j["arg"], l.argument, ctx);
        out.push_back(std::move(j));
    }
}

void Codec<PersistentEvent>::Read(const Json& in, PersistentEvent& e, ReadContext& ctx)
{
    if (!in.is_array())
        return ctx.Warn("expected a list of listeners");
    e.listeners.clear();
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        const Json& j = in[i];
        ctx.path.push_back(IndexSegment(i));
        if (!j.is_object() || !j.contains("target") || !j.contains("method") || !j["method"].is_string())
        {
            ctx.Warn("a listener needs a target and a method");
            ctx.path.pop_back();
            continue;
        }
        EventListener l;
        std::string type;
        GameObject* g = ResolveRefObject(j["target"], ctx, type);
        l.targetPath = j["target"].is_string() ? j["target"].get<std::string>() : j["target"].dump();
        l.target = g;
        l.component = type;
        if (j.contains("component"))
        {
            if (j["component"].is_string())
                l.component = j["component"].get<std::string>();
            else
                ctx.Warn("the component must be text, got " + j["component"].dump());
        }
        l.method = j["method"].get<std::string>();
        if (j.contains("arg"))
            Codec<Variant>::Read(j["arg"], l.argument, ctx);
        if (g)
        {
            // Check the method exists now, so a typo shows at load and not at the first click.
            // The object's own SetActive is answered by the event itself (see PersistentEvent::Invoke).
            bool found = l.method == "SetActive" && l.component.empty();
            for (auto& c : g->components())
            {
                if (!l.component.empty() && c->GetType().name != l.component)
                    continue;
                if (c->GetType().FindMethod(l.method))
                    found = true;
            }
            if (!found)
                ctx.Warn("no method '" + l.method + "' on '" + g->name() + "'" +
                         (l.component.empty() ? "" : " (" + l.component + ")"));
        }
        e.listeners.push_back(std::move(l));
        ctx.path.pop_back();
    }
}

void Codec<LayerMask>::Write(Json& out, const LayerMask& m, WriteContext&)
{
    if (m.value == 0xFFFFFFFFu)
    {
        out = "Everything";
        return;
    }
    Json names = Json::array();
    for (int i = 0; i < 32; ++i)
        if (m.Contains(i))
        {
            std::string n = Layers::LayerToName(i);
            if (n.empty())
            {
                out = m.value;
                return;
            }
            names.push_back(n);
        }
    out = names;
}

void Codec<LayerMask>::Read(const Json& in, LayerMask& m, ReadContext& ctx)
{
    if (in.is_number_integer())
    {
        m.value = static_cast<unsigned int>(in.get<long long>());
        return;
    }
    auto one = [&](const std::string& name, unsigned int& bits)
    {
        if (name == "Everything")
            bits = 0xFFFFFFFFu;
        else if (name == "Nothing")
            ;
        else if (int l = Layers::NameToLayer(name); l >= 0)
            bits |= 1u << l;
        else
            ctx.Warn("unknown layer '" + name + "'");
    };
    unsigned int bits = 0;
    if (in.is_string())
        one(in.get<std::string>(), bits);
    else if (in.is_array())
    {
        for (auto& n : in)
        {
            if (n.is_string())
                one(n.get<std::string>(), bits);
            else
                ctx.Warn("expected layer names");
        }
    }
    else
        return ctx.Warn("expected a layer name, a list of names or a number");
    m.value = bits;
}
} // namespace engine
