/*
 * Moves reflected objects to and from JSON through tables of named fields. ReadFields walks the
 * keys of the JSON and looks each one up with FindField, while WriteFields walks AllFields, so a
 * read may be partial but a write covers the whole base chain. The value readers share one rule:
 * refused input leaves the target as it was, and the codecs report it through ReadContext::Warn.
 */
#include <charconv>
#include <cstdlib>
#include <map>

#include "engine/reflect/TypeInfo.h"
#include "engine/runtime/Log.h"

namespace engine
{
std::string ReadContext::PathText() const
{
    std::string w;
    for (std::size_t i = 0; i < path.size(); ++i)
    {
        // An index segment attaches straight to the name before it: "items", "[2]", "name" gives
        // "items[2].name".
        if (i > 0 && (path[i].empty() || path[i][0] != '['))
            w += '.';
        w += path[i];
    }
    return w;
}

std::string ReadContext::Where() const
{
    std::string w = file.empty() ? std::string("(data)") : file;
    if (!path.empty())
        w += ": " + PathText();
    return w;
}

void ReadContext::Warn(const std::string& message)
{
    // The count goes on past the kMaxDropped cap, so warnings can exceed dropped.size(). A key
    // must be on path before the call to be named here.
    ++warnings;
    if (dropped.size() < kMaxDropped)
        dropped.push_back(PathText());
    Log::Warning(Where() + ": " + message);
}

// The search runs from the derived type up, so a derived field hides a base field of the same
// name. The pointer goes into the fields vector and holds only until that vector changes.
const FieldDesc* TypeDesc::FindField(std::string_view field) const
{
    for (const TypeDesc* t = this; t; t = t->base)
        for (const FieldDesc& f : t->fields)
            if (f.name == field)
                return &f;
    return nullptr;
}

const MethodDesc* TypeDesc::FindMethod(std::string_view method) const
{
    for (const TypeDesc* t = this; t; t = t->base)
        for (const MethodDesc& m : t->methods)
            if (m.name == method)
                return &m;
    return nullptr;
}

bool TypeDesc::IsA(const TypeDesc& other) const
{
    // Types are compared by address, which relies on TypeOf building one TypeDesc per type.
    for (const TypeDesc* t = this; t; t = t->base)
        if (t == &other)
            return true;
    return false;
}

std::vector<const FieldDesc*> TypeDesc::AllFields() const
{
    // The links run from derived to base, so they are collected and then walked backwards. A name
    // declared at two levels is listed twice.
    std::vector<const TypeDesc*> chain;
    for (const TypeDesc* t = this; t; t = t->base)
        chain.push_back(t);
    std::vector<const FieldDesc*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const FieldDesc& f : (*it)->fields)
            out.push_back(&f);
    return out;
}

namespace
{
std::map<std::string, const TypeDesc*, std::less<>>& typeTable()
{
    // A local static is built on first use, so Add works even from another file's static
    // initialiser. std::less<> lets Find take a string_view without building a string.
    static std::map<std::string, const TypeDesc*, std::less<>> table;
    return table;
}
} // namespace

// Only the address is kept, so desc must outlive all lookups. A later type with the same name
// replaces the earlier one.
void TypeRegistry::Add(const TypeDesc& desc) { typeTable()[desc.name] = &desc; }

const TypeDesc* TypeRegistry::Find(std::string_view name)
{
    auto& t = typeTable();
    auto it = t.find(name);
    return it == t.end() ? nullptr : it->second;
}

std::vector<const TypeDesc*> TypeRegistry::All()
{
    std::vector<const TypeDesc*> out;
    for (auto& [name, d] : typeTable())
        out.push_back(d);
    return out;
}

void ReadFields(const TypeDesc& type, void* obj, const Json& in, ReadContext& ctx, bool warnUnknown)
{
    if (!in.is_object())
    {
        ctx.Warn("expected an object of fields");
        return;
    }
    for (auto it = in.begin(); it != in.end(); ++it)
    {
        if (it.key() == "$type")
            continue;
        const FieldDesc* f = type.FindField(it.key());
        if (!f)
        {
            if (warnUnknown)
            {
                ctx.path.push_back(it.key());
                ctx.Warn("unknown field of " + type.name);
                ctx.path.pop_back();
            }
            continue;
        }
        ctx.path.push_back(it.key());
        // An exception from one field becomes a warning and the remaining keys are still read. The
        // pop below runs in both cases, which keeps path in step.
        try
        {
            f->read(obj, it.value(), ctx);
        }
        catch (const std::exception& e)
        {
            ctx.Warn(std::string("bad value: ") + e.what());
        }
        ctx.path.pop_back();
    }
}

void WriteFields(const TypeDesc& type, const void* obj, Json& out, WriteContext& ctx)
{
    // Keys already in an object survive, so a caller can set its own first; any other kind of
    // value is replaced.
    if (!out.is_object())
        out = Json::object();
    for (const FieldDesc* f : type.AllFields())
        f->write(obj, out[f->name], ctx);
}

std::string IndexSegment(std::size_t i)
{
    std::string s = "[";
    s += std::to_string(i);
    s += ']';
    return s;
}

Json FloatJson(float v)
{
    // JSON has no NaN or infinity: NaN becomes null, and an infinity becomes the largest float of
    // its sign, which ReadFloat still accepts.
    if (!std::isfinite(v))
        return v != v ? Json(nullptr) : Json(v > 0 ? 3.4028234663852886e38 : -3.4028234663852886e38);
    // The shortest text that reads back to the same float, kept as the double of that text,
    // so files read "0.1" rather than "0.10000000149011612".
    char buf[32];
    // to_chars writes no terminator, which strtod needs. The shortest form of a float is well
    // under 32 characters, so there is room for it.
    auto res = std::to_chars(buf, buf + sizeof(buf), v);
    *res.ptr = '\0';
    return Json(std::strtod(buf, nullptr));
}

bool ReadNumber(const Json& in, double& out)
{
    double d = 0;
    if (in.is_number())
        d = in.get<double>();
    else if (in.is_string())
    {
        const std::string& s = in.get_ref<const std::string&>();
        // The whole string must be a number: "12" passes, "12px" stops early and " 12" fails at
        // the space.
        auto res = std::from_chars(s.data(), s.data() + s.size(), d);
        if (res.ec != std::errc() || res.ptr != s.data() + s.size())
            return false;
    }
    else
        return false;
    // "nan" and "inf" are no amount of anything: a field refuses them and keeps its value.
    if (!std::isfinite(d))
        return false;
    out = d;
    return true;
}

bool ReadFloat(const Json& in, float& out)
{
    // The range is checked before narrowing: 1e39 is a valid double but too large for a float, so
    // it is refused.
    double d = 0;
    if (!ReadNumber(in, d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(d);
    return true;
}

// Sets all n values or none, by filling tmp first. tmp limits n to 8, and keys needs n entries.
bool ReadFloats(const Json& in, float* out, int n, const char* const* keys, ReadContext& ctx)
{
    float tmp[8];
    if (in.is_array())
    {
        if (static_cast<int>(in.size()) != n)
        {
            ctx.Warn("expected " + std::to_string(n) + " numbers, got " + std::to_string(in.size()));
            return false;
        }
        for (int i = 0; i < n; ++i)
            if (!ReadFloat(in[static_cast<std::size_t>(i)], tmp[i]))
            {
                ctx.Warn("expected finite numbers, got " + in.dump());
                return false;
            }
    }
    else if (in.is_object())
    {
        for (int i = 0; i < n; ++i)
        {
            // A missing key keeps its old component: {"y": 5} read onto 1, 2, 3 gives 1, 5, 3.
            tmp[i] = out[i];
            if (in.contains(keys[i]) && !ReadFloat(in[keys[i]], tmp[i]))
            {
                ctx.Warn(std::string("expected a finite number for ") + keys[i]);
                return false;
            }
        }
    }
    else
    {
        ctx.Warn("expected a list of " + std::to_string(n) + " numbers");
        return false;
    }
    for (int i = 0; i < n; ++i)
        out[i] = tmp[i];
    return true;
}

void Codec<Quaternion>::Read(const Json& in, Quaternion& q, ReadContext& ctx)
{
    static const char* const keys[] = {"x", "y", "z", "w"};
    // Three numbers are Euler angles. Four numbers or an object are raw components, normalised
    // after reading, so [0, 0, 0, 2] ends as 0, 0, 0, 1.
    if (in.is_array() && in.size() == 3)
    {
        float e[3] = {0, 0, 0};
        if (ReadFloats(in, e, 3, keys, ctx))
            q = Quaternion::Euler(e[0], e[1], e[2]);
        return;
    }
    float f[4] = {q.x, q.y, q.z, q.w};
    if (ReadFloats(in, f, 4, keys, ctx))
        q = Quaternion{f[0], f[1], f[2], f[3]}.normalized();
}

namespace
{
bool ParseHexColor(const std::string& s, Color& c)
{
    if (s.size() != 7 && s.size() != 9)
        return false;
    if (s[0] != '#')
        return false;
    // Alpha starts at 255 for the short form: "#FF8000" gives about 1, 0.502, 0, 1.
    unsigned v[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < (s.size() - 1) / 2; ++i)
    {
        auto res = std::from_chars(s.data() + 1 + i * 2, s.data() + 3 + i * 2, v[i], 16);
        if (res.ec != std::errc() || res.ptr != s.data() + 3 + i * 2)
            return false;
    }
    c = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
}
} // namespace

void Codec<Color>::Read(const Json& in, Color& c, ReadContext& ctx)
{
    static const char* const keys[] = {"r", "g", "b", "a"};
    if (in.is_string())
    {
        if (!ParseHexColor(in.get<std::string>(), c))
            ctx.Warn("expected a colour like \"#RRGGBB\"");
        return;
    }
    // Three numbers make the colour opaque, whereas an object without "a" keeps the old alpha.
    if (in.is_array() && in.size() == 3)
    {
        float f[3] = {c.r, c.g, c.b};
        if (ReadFloats(in, f, 3, keys, ctx))
            c = {f[0], f[1], f[2], 1.0f};
        return;
    }
    float f[4] = {c.r, c.g, c.b, c.a};
    if (ReadFloats(in, f, 4, keys, ctx))
        c = {f[0], f[1], f[2], f[3]};
}

void Codec<Rgba8>::Read(const Json& in, Rgba8& c, ReadContext& ctx)
{
    static const char* const keys[] = {"r", "g", "b", "a"};
    float f[4] = {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), static_cast<float>(c.a)};
    if (in.is_array() && in.size() == 3)
    {
        if (!ReadFloats(in, f, 3, keys, ctx))
            return;
        f[3] = 255.0f;
    }
    else if (!ReadFloats(in, f, 4, keys, ctx))
        return;
    // The range test comes first, so the cast to int cannot overflow. 12.5 is refused because the
    // cast makes it 12.
    for (float v : f)
        if (v < 0.0f || v > 255.0f || v != static_cast<float>(static_cast<int>(v)))
            return ctx.Warn("expected whole numbers 0..255");
    c = {static_cast<std::uint8_t>(f[0]), static_cast<std::uint8_t>(f[1]), static_cast<std::uint8_t>(f[2]),
         static_cast<std::uint8_t>(f[3])};
}
} // namespace engine
