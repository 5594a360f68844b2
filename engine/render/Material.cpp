/*
 * Keeps a material's properties in one table per value type, keyed by name, and moves them to and
 * from JSON. Setters write their table and raise the version, and ReadJson goes through those same
 * setters, so loading counts as a change too. Getters never insert; they return a fallback for a
 * missing name. The codecs at the end decide whether a material or texture is stored as a content
 * path, and let equal inline materials share one object.
 */
#include "engine/render/Material.h"

#include <map>

#include "engine/content/Resources.h"
#include "engine/render/Shader.h"
#include "engine/runtime/Log.h"

namespace engine
{
namespace
{
// Looks up without inserting, which operator[] would do and which a const table does not allow. V
// comes from the fallback argument, so callers pass a fallback of the exact type they want back.
template <class M, class V> V Find(const M& m, const std::string& name, V fallback)
{
    auto it = m.find(name);
    return it == m.end() ? fallback : it->second;
}
} // namespace

Material::Material(std::string shaderName) : shader_(std::move(shaderName)) { Shader::ApplyDefaults(shader_, *this); }

void Material::SetShader(const std::string& shaderName)
{
    shader_ = shaderName;
    // Runs after the name is stored and leaves properties already set alone, so switching shader
    // keeps the material's own values.
    Shader::ApplyDefaults(shader_, *this);
    ++version_;
}

bool Material::HasProperty(const std::string& p) const
{
    // The tables are independent, so one name may exist in several of them at once; a hit in one
    // is enough.
    return HasColor(p) || HasFloat(p) || HasInt(p) || HasVector(p) || HasTexture(p);
}

void Material::SetColor(const std::string& p, const Color& c)
{
    colors_[p] = c;
    ++version_;
}
Color Material::GetColor(const std::string& p) const { return Find(colors_, p, Color::clear()); }
void Material::SetFloat(const std::string& p, float v)
{
    floats_[p] = v;
    ++version_;
}
// Looks in the float table first, then in the int table, so a property set as int 2 reads as 2.0.
// When both hold the name, each getter prefers its own type.
float Material::GetFloat(const std::string& p) const
{
    auto it = floats_.find(p);
    if (it != floats_.end())
        return it->second;
    return static_cast<float>(Find(ints_, p, 0));
}
void Material::SetInt(const std::string& p, int v)
{
    ints_[p] = v;
    ++version_;
}
int Material::GetInt(const std::string& p) const
{
    auto it = ints_.find(p);
    if (it != ints_.end())
        return it->second;
    // The cast drops the fraction towards zero: 2.7 reads as 2 and -2.7 as -2.
    return static_cast<int>(Find(floats_, p, 0.0f));
}
void Material::SetVector(const std::string& p, const Vector4& v)
{
    vectors_[p] = v;
    ++version_;
}
Vector4 Material::GetVector(const std::string& p) const { return Find(vectors_, p, Vector4()); }
void Material::SetTexture(const std::string& p, std::shared_ptr<Texture> t)
{
    textures_[p] = std::move(t);
    ++version_;
}
std::shared_ptr<Texture> Material::GetTexture(const std::string& p) const
{
    return Find(textures_, p, std::shared_ptr<Texture>());
}
void Material::SetTextureArray(const std::string& p, std::shared_ptr<Texture2DArray> t)
{
    arrays_[p] = std::move(t);
    ++version_;
}
std::shared_ptr<Texture2DArray> Material::GetTextureArray(const std::string& p) const
{
    return Find(arrays_, p, std::shared_ptr<Texture2DArray>());
}
void Material::SetTextureScale(const std::string& p, Vector2 s)
{
    // Scale and offset share one vector, so each setter reads it, replaces its own half and writes
    // it back. On a texture with no entry yet, scale (2, 3) stores (2, 3, 0, 0); offset (0.5, 0)
    // then makes it (2, 3, 0.5, 0). The fallback is scale 1 with no offset.
    Vector4 st = Find(vectors_, p + "_ST", Vector4(1, 1, 0, 0));
    SetVector(p + "_ST", {s.x, s.y, st.z, st.w});
}
void Material::SetTextureOffset(const std::string& p, Vector2 o)
{
    Vector4 st = Find(vectors_, p + "_ST", Vector4(1, 1, 0, 0));
    SetVector(p + "_ST", {st.x, st.y, o.x, o.y});
}
Vector2 Material::GetTextureScale(const std::string& p) const
{
    Vector4 st = Find(vectors_, p + "_ST", Vector4(1, 1, 0, 0));
    return {st.x, st.y};
}
Vector2 Material::GetTextureOffset(const std::string& p) const
{
    Vector4 st = Find(vectors_, p + "_ST", Vector4(1, 1, 0, 0));
    return {st.z, st.w};
}
void Material::EnableKeyword(const std::string& k)
{
    // The set ignores duplicates, but the version rises even when the keyword was already enabled.
    keywords_.insert(k);
    ++version_;
}
void Material::DisableKeyword(const std::string& k)
{
    keywords_.erase(k);
    ++version_;
}

namespace
{
// Reads one dictionary of named values and passes each good one to set. V cannot be deduced from
// the arguments, so callers name it. A missing key is silent; a value that is not a dictionary
// warns.
template <class V, class Set> void ReadTable(const Json& form, const char* key, ReadContext& ctx, Set set)
{
    if (!form.contains(key))
        return;
    const Json& table = form[key];
    if (!table.is_object())
        return ctx.Warn(std::string("material '") + key + "' must be a dictionary");
    for (auto it = table.begin(); it != table.end(); ++it)
    {
        // Puts the entry's key on the context path while its value is read; the pop below must
        // match it, or later entries would carry a stale path.
        ctx.path.push_back(it.key());
        V value{};
        // A rise in the warning count is how a failed read is noticed. If the count goes from 3 to
        // 4, the entry is skipped and the property keeps its earlier value.
        int before = ctx.warnings;
        Codec<V>::Read(it.value(), value, ctx);
        if (ctx.warnings == before)
            set(it.key(), value);
        ctx.path.pop_back();
    }
}
// Returns null for a JSON null as well as for a failed load, so callers test the result and leave
// the current texture in place.
std::shared_ptr<Texture> LoadTexture(const Json& in, ReadContext& ctx)
{
    std::shared_ptr<Texture2D> t;
    Codec<std::shared_ptr<Texture2D>>::Read(in, t, ctx);
    return t;
}
} // namespace

// Merges the form into the current state; nothing is cleared first. Order matters: the shader
// comes first so that its defaults are there to build on, and the tables come after the short
// keys, so "_Color" under "colors" wins over "color".
void Material::ReadJson(const Json& form, ReadContext& ctx)
{
    if (!form.is_object())
        return ctx.Warn("a material must be a dictionary");
    if (form.contains("shader"))
    {
        if (form["shader"].is_string())
        {
            std::string s = form["shader"].get<std::string>();
            if (!Shader::Exists(s))
                ctx.Warn("unknown shader '" + s + "', drawn as Standard");
            // An unknown name is still stored after the warning, so WriteJson gives back what the
            // form said.
            SetShader(s);
        }
        else
            ctx.Warn("shader must be a name");
    }
    if (form.contains("name") && form["name"].is_string())
        name = form["name"].get<std::string>();
    if (form.contains("color"))
    {
        // Reading starts from the current colour, so whatever the codec leaves untouched keeps its
        // value.
        Color c = color();
        Codec<Color>::Read(form["color"], c, ctx);
        SetColor(c);
    }
    if (form.contains("mainTexture"))
        if (auto t = LoadTexture(form["mainTexture"], ctx))
            SetMainTexture(t);
    if (form.contains("tiling"))
    {
        Vector2 s = mainTextureScale();
        Codec<Vector2>::Read(form["tiling"], s, ctx);
        SetMainTextureScale(s);
    }
    if (form.contains("offset"))
    {
        Vector2 o = mainTextureOffset();
        Codec<Vector2>::Read(form["offset"], o, ctx);
        SetMainTextureOffset(o);
    }
    if (form.contains("renderQueue"))
        Codec<int>::Read(form["renderQueue"], renderQueue, ctx);
    ReadTable<float>(form, "floats", ctx, [&](const std::string& k, float v) { SetFloat(k, v); });
    ReadTable<int>(form, "ints", ctx, [&](const std::string& k, int v) { SetInt(k, v); });
    ReadTable<Color>(form, "colors", ctx, [&](const std::string& k, const Color& v) { SetColor(k, v); });
    ReadTable<Vector4>(form, "vectors", ctx, [&](const std::string& k, const Vector4& v) { SetVector(k, v); });
    if (form.contains("textures") && form["textures"].is_object())
        for (auto it = form["textures"].begin(); it != form["textures"].end(); ++it)
            if (auto t = LoadTexture(it.value(), ctx))
                SetTexture(it.key(), t);
    if (form.contains("keywords") && form["keywords"].is_array())
        for (const Json& k : form["keywords"])
            if (k.is_string())
                EnableKeyword(k.get<std::string>());
}

// Writes the general tables, not the short keys: the main colour appears as "_Color" in "colors"
// and the tiling as "_MainTex_ST" in "vectors", where ReadJson finds them again.
Json Material::WriteJson() const
{
    WriteContext ctx;
    Json out = Json::object();
    out["shader"] = shader_;
    if (!name.empty())
        out["name"] = name;
    out["renderQueue"] = renderQueue;
    Codec<std::map<std::string, float>>::Write(out["floats"], floats_, ctx);
    Codec<std::map<std::string, int>>::Write(out["ints"], ints_, ctx);
    Codec<std::map<std::string, Color>>::Write(out["colors"], colors_, ctx);
    Codec<std::map<std::string, Vector4>>::Write(out["vectors"], vectors_, ctx);
    out["textures"] = Json::object();
    // A texture without an asset path has nothing to be named by, so it is left out.
    for (const auto& [k, t] : textures_)
        if (t && !t->assetPath.empty())
            out["textures"][k] = t->assetPath;
    out["keywords"] = Json(std::vector<std::string>(keywords_.begin(), keywords_.end()));
    return out;
}

// A material with an asset path is written as that path alone, without its current property
// values; only one without a path is written inline.
void Codec<std::shared_ptr<Material>>::Write(Json& out, const std::shared_ptr<Material>& v, WriteContext&)
{
    if (!v)
        out = nullptr;
    else if (!v->assetPath.empty())
        out = v->assetPath;
    else
        out = v->WriteJson();
}

void Codec<std::shared_ptr<Material>>::Read(const Json& in, std::shared_ptr<Material>& v, ReadContext& ctx)
{
    if (in.is_null())
        v.reset();
    else if (in.is_string())
    {
        // A failed load warns and leaves v as it was.
        if (auto m = Resources::Load<Material>(in.get<std::string>()))
            v = std::move(m);
        else
            ctx.Warn("no material at " + in.dump());
    }
    else if (in.is_object())
    {
        // Equal inline forms share one material so their renderers batch together.
        static std::map<std::string, std::weak_ptr<Material>> cache;
        // The whole form as text is the key. Weak pointers keep the cache from holding materials
        // alive; an expired entry is parsed again and replaced below. Since a hit returns the same
        // object, a change made through one user shows for all of them.
        std::string key = in.dump();
        if (auto it = cache.find(key); it != cache.end())
            if (auto m = it->second.lock())
            {
                v = std::move(m);
                return;
            }
        std::string shader =
            in.contains("shader") && in["shader"].is_string() ? in["shader"].get<std::string>() : Shader::kStandard;
        auto m = std::make_shared<Material>(shader);
        m->ReadJson(in, ctx);
        cache[key] = m;
        v = std::move(m);
    }
    else
        ctx.Warn("expected a material path or an inline material");
}

void Codec<std::shared_ptr<Texture2D>>::Write(Json& out, const std::shared_ptr<Texture2D>& v, WriteContext&)
{
    if (v && !v->assetPath.empty())
        out = v->assetPath;
    else
        out = nullptr;
}

// Null clears the reference without a warning; a wrong type or a failed load warns and keeps the
// earlier texture.
void Codec<std::shared_ptr<Texture2D>>::Read(const Json& in, std::shared_ptr<Texture2D>& v, ReadContext& ctx)
{
    if (in.is_null())
        v.reset();
    else if (!in.is_string())
        ctx.Warn("expected a texture path");
    else if (auto t = Resources::Load<Texture2D>(in.get<std::string>()))
        v = std::move(t);
    else
        ctx.Warn("no texture at " + in.dump());
}
} // namespace engine
