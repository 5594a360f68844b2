/*
 * Decides which shader names are known, fills in a material's missing properties for a given
 * shader, and keeps one process-wide set of global values. Defaults are written only where the
 * material lacks the property, so values set earlier survive. Globals live in four tables split by
 * type, so one name can hold a colour and a float at once; the tables have no lock.
 */
#include "engine/render/Shader.h"

#include <algorithm>

#include "engine/render/Material.h"

namespace engine
{
namespace
{
struct Globals
{
    std::map<std::string, Color> colors;
    std::map<std::string, float> floats;
    std::map<std::string, Vector4> vectors;
    std::map<std::string, std::shared_ptr<Texture>> textures;
};
Globals& globals()
{
    static Globals g;
    return g;
}
// Looks up with find, so reading an unknown name gives the fallback without adding an entry. V is
// deduced from the fallback, which is why the texture getter passes a typed empty pointer.
template <class M, class V> V Get(const M& m, const std::string& name, V fallback)
{
    auto it = m.find(name);
    return it == m.end() ? fallback : it->second;
}
} // namespace

bool Shader::Exists(const std::string& name)
{
    return name == kStandard || name == kUnlit || name == kParticles || name == kSky || name == kTerrain ||
           name == kClouds || name == kGrass;
}

void Shader::ApplyDefaults(const std::string& name, Material& m)
{
    auto color = [&](const char* p, Color c)
    {
        if (!m.HasColor(p))
            m.SetColor(p, c);
    };
    auto number = [&](const char* p, float v)
    {
        if (!m.HasFloat(p))
            m.SetFloat(p, v);
    };
    // The sky returns early because it takes none of the surface defaults below.
    if (name == kSky)
    {
        number("_SunSize", 0.04f);
        number("_AtmosphereThickness", 1.0f);
        number("_Exposure", 1.3f);
        color("_SkyTint", {0.5f, 0.5f, 0.5f, 1});
        color("_GroundColor", {0.369f, 0.349f, 0.341f, 1});
        return;
    }
    color("_Color", Color::white());
    if (name != kUnlit && name != kParticles)
    {
        number("_Glossiness", 0.2f);
        color("_EmissionColor", Color::black());
    }
    if (name == kTerrain)
        number("_PuddleIntensity", 0.0f);
    if (name == kClouds)
    {
        number("_CloudsBlend", 0.2f);
        number("_Alpha", 0.4f);
        if (!m.HasVector("_Tilling"))
            m.SetVector("_Tilling", {100.0f, 100.0f, 0.0f, 0.0f});
        // Raises a lower queue to 3000 but keeps a higher one: 2000 becomes 3000, 3100 stays.
        m.renderQueue = std::max(m.renderQueue, 3000);
    }
}

void Shader::SetGlobalColor(const std::string& n, const Color& c) { globals().colors[n] = c; }
void Shader::SetGlobalFloat(const std::string& n, float v) { globals().floats[n] = v; }
void Shader::SetGlobalVector(const std::string& n, const Vector4& v) { globals().vectors[n] = v; }
void Shader::SetGlobalTexture(const std::string& n, std::shared_ptr<Texture> t)
{
    globals().textures[n] = std::move(t);
}
Color Shader::GetGlobalColor(const std::string& n) { return Get(globals().colors, n, Color::clear()); }
float Shader::GetGlobalFloat(const std::string& n) { return Get(globals().floats, n, 0.0f); }
Vector4 Shader::GetGlobalVector(const std::string& n) { return Get(globals().vectors, n, Vector4()); }
std::shared_ptr<Texture> Shader::GetGlobalTexture(const std::string& n)
{
    return Get(globals().textures, n, std::shared_ptr<Texture>());
}
bool Shader::HasGlobal(const std::string& n)
{
    // Tells a stored zero from a missing name, which the getters cannot; a null texture that was
    // set also counts.
    const Globals& g = globals();
    return g.colors.count(n) || g.floats.count(n) || g.vectors.count(n) || g.textures.count(n);
}
void Shader::ClearGlobals() { globals() = {}; }
} // namespace engine
