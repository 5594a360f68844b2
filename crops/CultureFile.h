#pragma once
#include <optional>
#include <string>
#include <vector>

#include "crops/CultureData.h"
#include "engine/reflect/TypeInfo.h"

/// The crop file's value under "Cultures": the records in store order, stored as columns named after the
/// record's fields. Numbers are packed little-endian (float32, int32, one byte per flag) and base64-encoded,
/// so positions come back bit for bit and a map of a million plants reads and writes in one short pass.
///
///   {"layout": 1, "count": n, "names": ["Milho", ...], "name": <uint16 index into names per plant>,
///    "pos": <3 float32 per plant>, "rot": <3 float32 per plant>, "curStage": <int32 per plant>,
///    "haveWeed": <uint8 per plant>}
namespace CultureFile
{
inline constexpr const char* kKey = "Cultures";
/// Relative to the persistent data folder.
std::string PathFor(const std::string& mapName);

engine::Json Encode(const std::vector<CultureData>& records);
/// The records, or nothing (with the reason in error) when the value is not a crop list of this layout.
std::optional<std::vector<CultureData>> Decode(const engine::Json& value, std::string& error);

std::string ToBase64(const void* data, std::size_t size);
/// False on characters outside the alphabet or a broken length.
bool FromBase64(const std::string& text, std::vector<std::uint8_t>& out);
} // namespace CultureFile
