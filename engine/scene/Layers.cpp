/*
 * Holds one table, shared by the whole program, of 32 layer names and of which layers collide with
 * each other. It starts with built-in names and every pair colliding, and can be changed through
 * the setters or from a JSON file. Layer numbers outside 0 to 31 are ignored or get a neutral
 * answer. Masks are built from names through the same table, so names have to be set before a mask
 * that uses them.
 */
#include "engine/scene/Layers.h"

#include <array>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/reflect/JsonText.h"
#include "engine/runtime/Log.h"

namespace engine
{
namespace
{
struct LayerTable
{
    std::array<std::string, 32> names;
    // Row a holds one bit per layer: bit b is set when a and b collide.
    std::array<unsigned int, 32> collides;
    LayerTable() { Reset(); }
    void Reset()
    {
        names.fill({});
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[4] = "Water";
        names[5] = "UI";
        collides.fill(0xFFFFFFFFu);
    }
};
LayerTable& table()
{
    // Built on first use, so other static initialisers can call Layers without depending on
    // start-up order.
    static LayerTable t;
    return t;
}
} // namespace

int Layers::NameToLayer(const std::string& name)
{
    auto& t = table();
    // An empty name is refused because unnamed slots such as 3 hold empty text and would match it.
    // If two layers share a name, the lower number is returned.
    for (int i = 0; i < 32; ++i)
        if (!name.empty() && t.names[static_cast<std::size_t>(i)] == name)
            return i;
    return -1;
}

std::string Layers::LayerToName(int layer)
{
    if (layer < 0 || layer >= 32)
        return {};
    return table().names[static_cast<std::size_t>(layer)];
}

void Layers::SetName(int layer, const std::string& name)
{
    if (layer >= 0 && layer < 32)
        table().names[static_cast<std::size_t>(layer)] = name;
}

bool Layers::Collide(int a, int b)
{
    if (a < 0 || a >= 32 || b < 0 || b >= 32)
        return false;
    // The unsigned 1 lets layer 31 use the top bit.
    return (table().collides[static_cast<std::size_t>(a)] & (1u << b)) != 0;
}

void Layers::SetCollide(int a, int b, bool on)
{
    if (a < 0 || a >= 32 || b < 0 || b >= 32)
        return;
    // Both rows are written so that the order of the arguments to Collide doesn't matter. Turning
    // off 4 and 5 clears bit 5 in row 4 and bit 4 in row 5.
    auto& c = table().collides;
    if (on)
    {
        c[static_cast<std::size_t>(a)] |= 1u << b;
        c[static_cast<std::size_t>(b)] |= 1u << a;
    }
    else
    {
        c[static_cast<std::size_t>(a)] &= ~(1u << b);
        c[static_cast<std::size_t>(b)] &= ~(1u << a);
    }
}

void Layers::Reset() { table().Reset(); }

// Entries are laid over the current table, which isn't reset here. A missing or unparsable file
// changes nothing, and a bad entry is logged and skipped while the rest still apply.
void Layers::LoadFile(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
    {
        Log::Warning(path + ": no layer file; built-in layers only");
        return;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    nlohmann::json j;
    std::string error;
    if (!JsonText::Parse(text, j, error) || !j.is_object())
    {
        Log::Warning(path + ": not a layer file (" + (error.empty() ? "not an object" : error) +
                     "); built-in layers only");
        return;
    }
    // Names come before the ignore pairs, which are looked up by name and may refer to layers
    // named in this same file.
    if (j.contains("layers") && j["layers"].is_object())
        for (auto it = j["layers"].begin(); it != j["layers"].end(); ++it)
        {
            // Stays -1 when the key isn't a number, so that case falls into the same range check
            // as a bad number.
            int index = -1;
            try
            {
                index = std::stoi(it.key());
            }
            catch (...)
            {
            }
            if (index < 0 || index >= 32 || !it.value().is_string())
            {
                Log::Warning(path + ": layers." + it.key() + ": expected a layer number 0..31 and a name");
                continue;
            }
            SetName(index, it.value().get<std::string>());
        }
    if (j.contains("ignore") && j["ignore"].is_array())
        for (auto& pair : j["ignore"])
        {
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
            {
                Log::Warning(path + ": ignore: expected pairs of layer names");
                continue;
            }
            int a = NameToLayer(pair[0].get<std::string>());
            int b = NameToLayer(pair[1].get<std::string>());
            if (a < 0 || b < 0)
            {
                Log::Warning(path + ": ignore: unknown layer in " + pair.dump());
                continue;
            }
            // The file can only switch collisions off; pairs it doesn't list keep their setting.
            SetCollide(a, b, false);
        }
}

// Unknown names add no bit, so a list without a known name gives an empty mask. With the built-in
// names, "Default" (0) and "UI" (5) give 1 + 32 = 33.
LayerMask LayerMask::GetMask(std::initializer_list<const char*> names)
{
    unsigned int v = 0;
    for (const char* n : names)
    {
        int l = Layers::NameToLayer(n);
        if (l >= 0)
            v |= 1u << l;
    }
    return LayerMask(v);
}
} // namespace engine
