/*
 * Turns the plant records into a JSON value of base64 columns and back. Encode walks the records
 * once, appends each field to its own byte column and writes each crop name once into a table that
 * the records index. Decode checks the columns' lengths against the count before it sizes the
 * result, then rebuilds record i from place i of each column. Order is kept both ways, and a
 * failed decode yields no partial list.
 */
#include "crops/CultureFile.h"

#include <array>
#include <cstring>
#include <unordered_map>

namespace CultureFile
{
namespace
{
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

template <class T> void Put(std::vector<std::uint8_t>& out, T v)
{
    // Little-endian on every host we build for; memcpy keeps it free of aliasing tricks.
    std::uint8_t b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    out.insert(out.end(), b, b + sizeof(T));
}

template <class T> T Get(const std::uint8_t* p)
{
    // The value is copied out instead of read through a cast pointer, because p points into a byte
    // vector with no alignment promise for T.
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

bool Column(const engine::Json& value, const char* field, std::size_t bytes, std::vector<std::uint8_t>& out,
            std::string& error)
{
    // The order of the tests matters: the iterator is used only once it is known to be valid, and
    // the text is taken only from a value known to be a string.
    auto it = value.find(field);
    if (it == value.end() || !it->is_string() || !FromBase64(it->get_ref<const std::string&>(), out))
    {
        error = std::string("field \"") + field + "\" is missing or not packed data";
        return false;
    }
    // An exact match is required, since Decode indexes the columns by i times the width without
    // further checks. Two plants need exactly 24 bytes of "pos".
    if (out.size() != bytes)
    {
        error = std::string("field \"") + field + "\" holds " + std::to_string(out.size()) + " bytes, expected " +
                std::to_string(bytes);
        return false;
    }
    return true;
}
} // namespace

std::string PathFor(const std::string& mapName) { return mapName + "/MapData/Cultures.json"; }

std::string ToBase64(const void* data, std::size_t size)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::string out;
    // Each started group of three bytes becomes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((size + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < size; i += 3)
    {
        // Three bytes form 24 bits, cut into four 6-bit indices: 1, 2, 3 give 0, 16, 8, 3, which
        // is "AQID".
        std::uint32_t v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One or two bytes left over are padded with zero bits and "=": the single byte 1 becomes
    // "AQ==".
    if (i < size)
    {
        std::uint32_t v = p[i] << 16;
        if (i + 1 < size)
            v |= p[i + 1] << 8;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < size ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

bool FromBase64(const std::string& text, std::vector<std::uint8_t>& out)
{
    // Built once, on the first call. "=" stays at -1 like any character outside the alphabet, so
    // padding needs its own branch below.
    static const auto table = []
    {
        std::array<int, 256> t{};
        t.fill(-1);
        for (int i = 0; i < 64; ++i)
            t[static_cast<unsigned char>(kAlphabet[i])] = i;
        return t;
    }();
    // out is emptied first and may be partly filled when a later character is refused, so it means
    // something only when the result is true.
    out.clear();
    if (text.size() % 4 != 0)
        return false;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4)
    {
        int pad = 0;
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k)
        {
            char c = text[i + k];
            int d;
            // Padding counts only in the last two places of the last group, and no letter may
            // follow it: "AQ=A" is refused.
            if (c == '=' && i + 4 == text.size() && k >= 2)
            {
                ++pad;
                d = 0;
            }
            else if (pad > 0 || (d = table[static_cast<unsigned char>(c)]) < 0)
                return false;
            v = (v << 6) | static_cast<std::uint32_t>(d);
        }
        // The padding decides how many bytes the group holds: none gives three, one gives two, two
        // give one.
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        if (pad < 2)
            out.push_back(static_cast<std::uint8_t>(v >> 8));
        if (pad < 1)
            out.push_back(static_cast<std::uint8_t>(v));
    }
    return true;
}

engine::Json Encode(const std::vector<CultureData>& records)
{
    std::vector<std::string> names;
    std::unordered_map<std::string, std::uint16_t> nameIndex;
    std::vector<std::uint8_t> name, pos, rot, stage, weed;
    const std::size_t n = records.size();
    name.reserve(n * 2);
    pos.reserve(n * 12);
    rot.reserve(n * 12);
    stage.reserve(n * 4);
    weed.reserve(n);
    for (const CultureData& r : records)
    {
        // names.size() is read before the name is added, so it is the index a new name will get.
        // Milho, Soja, Milho store 0, 1, 0 and a table of two names.
        auto [it, added] = nameIndex.try_emplace(r.name, static_cast<std::uint16_t>(names.size()));
        if (added)
            names.push_back(r.name);
        Put<std::uint16_t>(name, it->second);
        for (float f : {r.pos.x, r.pos.y, r.pos.z})
            Put<float>(pos, f);
        for (float f : {r.rot.x, r.rot.y, r.rot.z})
            Put<float>(rot, f);
        Put<std::int32_t>(stage, r.curStage);
        weed.push_back(r.haveWeed ? 1 : 0);
    }
    engine::Json out = engine::Json::object();
    out["layout"] = 1;
    out["count"] = n;
    out["names"] = names;
    out["name"] = ToBase64(name.data(), name.size());
    out["pos"] = ToBase64(pos.data(), pos.size());
    out["rot"] = ToBase64(rot.data(), rot.size());
    out["curStage"] = ToBase64(stage.data(), stage.size());
    out["haveWeed"] = ToBase64(weed.data(), weed.size());
    return out;
}

std::optional<std::vector<CultureData>> Decode(const engine::Json& value, std::string& error)
{
    if (!value.is_object() || value.value("layout", 0) != 1)
    {
        error = "not a crop list of layout 1";
        return std::nullopt;
    }
    auto countIt = value.find("count");
    auto namesIt = value.find("names");
    if (countIt == value.end() || !countIt->is_number_unsigned() || namesIt == value.end() || !namesIt->is_array())
    {
        error = "\"count\" or \"names\" is missing";
        return std::nullopt;
    }
    const std::size_t n = countIt->get<std::size_t>();
    std::vector<std::string> names;
    for (const auto& s : *namesIt)
    {
        if (!s.is_string())
        {
            error = "\"names\" holds a value that is not text";
            return std::nullopt;
        }
        names.push_back(s.get<std::string>());
    }
    // The columns are checked against count before anything is sized by it.
    std::vector<std::uint8_t> name, pos, rot, stage, weed;
    // With a 64-bit size_t the cap on n keeps products such as n * 12 from wrapping round before
    // Column compares them. The checks stop at the first column that fails, so error names that
    // one.
    if (n > (std::size_t(1) << 32) || !Column(value, "name", n * 2, name, error) ||
        !Column(value, "pos", n * 12, pos, error) || !Column(value, "rot", n * 12, rot, error) ||
        !Column(value, "curStage", n * 4, stage, error) || !Column(value, "haveWeed", n, weed, error))
        return std::nullopt;
    std::vector<CultureData> out(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        std::uint16_t ni = Get<std::uint16_t>(&name[i * 2]);
        // An index past the table refuses the whole list instead of dropping one plant.
        if (ni >= names.size())
        {
            error = "plant " + std::to_string(i) + " names crop " + std::to_string(ni) + " of " +
                    std::to_string(names.size());
            return std::nullopt;
        }
        CultureData& r = out[i];
        r.name = names[ni];
        const std::uint8_t* p = &pos[i * 12];
        r.pos = {Get<float>(p), Get<float>(p + 4), Get<float>(p + 8)};
        const std::uint8_t* q = &rot[i * 12];
        r.rot = {Get<float>(q), Get<float>(q + 4), Get<float>(q + 8)};
        r.curStage = Get<std::int32_t>(&stage[i * 4]);
        r.haveWeed = weed[i] != 0;
    }
    return out;
}
} // namespace CultureFile
