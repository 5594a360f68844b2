/*
 * Turns the plant list into a binary object stream and back. Write emits the records in one pass
 * and hands out object ids as it goes: list, library, array, plants, then names and positions,
 * with references standing in for objects that follow later. Read lets the engine's parser build a
 * document, then walks from the root object to the item array and checks each plant's layout
 * before copying it. Both directions share the member name tables, so a change to their names or
 * order changes what is written and what is accepted.
 */
#include <unordered_map>

#include "crops/PlantData.h"
#include "engine/storage/Nrbf.h"

using namespace engine::nrbf;

namespace PlantDataStream
{
namespace
{
// The order matters: Write emits the values in this order, and ReadPlant picks them by index.
const std::vector<std::string> kPlantMembers = {"plantName", "curStage",      "hasWeed",      "lastStage",
                                                "plantSize", "plantPosition", "plantRotation"};
const std::vector<std::string> kPositionMembers = {"x", "y", "z"};

MemberType Prim(PrimitiveType p)
{
    MemberType t;
    t.primitive = p;
    return t;
}
// Only the class name and library id are set; Write uses this for the item array and the three
// positions of a plant.
MemberType ClassType(const std::string& name, std::int32_t lib)
{
    MemberType t;
    t.type = BinaryType::Class;
    t.className = name;
    t.libraryId = lib;
    return t;
}
} // namespace

std::vector<std::uint8_t> Write(const std::vector<PlantData>& plants)
{
    // Ids as the standard writer hands them out: the list, its library, the array, the plants when the array
    // names them, then each plant's new text and its three positions as the plant is written.
    constexpr std::int32_t kList = 1, kLib = 2, kArray = 3;
    // An empty list gives n = 0: the array has no entries, both loops below are skipped, and no
    // plant or position class is described.
    const auto n = static_cast<std::int32_t>(plants.size());
    Writer w;
    w.Header(kList);
    w.Library(kLib, kLibrary);
    MemberType items = ClassType(std::string(kPlantClass) + "[]", kLib);
    w.ClassWithMembersAndTypes(kList, kListClass, {"_items", "_size", "_version"},
                               {items, Prim(PrimitiveType::Int32), Prim(PrimitiveType::Int32)}, true, 0);
    // The three values follow in the order of the names above: _items as a reference to the array
    // still to come, then _size and _version, both written as n. Read looks only at the first two.
    w.MemberReference(kArray);
    w.Int32(n);
    w.Int32(n);
    w.ClassArray(kArray, n, kPlantClass, kLib);
    // Plant ids are reserved as a block before any plant is written. With two plants the array
    // refers to 4 and 5, and next moves on to 6 for the first name.
    std::int32_t next = kArray + 1;
    for (std::int32_t i = 0; i < n; ++i)
        w.MemberReference(next + i);
    const std::int32_t firstPlant = next;
    next += n;
    // Maps each name already written to its id, so a repeated name becomes a reference instead of
    // a second text.
    std::unordered_map<std::string, std::int32_t> strings;
    std::vector<std::int32_t> positionIds;
    positionIds.reserve(plants.size() * 3);
    // These types must line up one to one with kPlantMembers and with the values written in the
    // loop below.
    const std::vector<MemberType> plantTypes = {MemberType{BinaryType::String, PrimitiveType::None, "", 0},
                                                Prim(PrimitiveType::Int32),
                                                Prim(PrimitiveType::Boolean),
                                                Prim(PrimitiveType::Boolean),
                                                ClassType(kPositionClass, kLib),
                                                ClassType(kPositionClass, kLib),
                                                ClassType(kPositionClass, kLib)};
    for (std::int32_t i = 0; i < n; ++i)
    {
        const PlantData& p = plants[static_cast<std::size_t>(i)];
        // The first plant carries the full class description; later ones only point to its id, so
        // firstPlant has to be written first.
        if (i == 0)
            w.ClassWithMembersAndTypes(firstPlant, kPlantClass, kPlantMembers, plantTypes, false, kLib);
        else
            w.ClassWithId(firstPlant + i, firstPlant);
        // try_emplace stores next only for a new name, and next advances only then. Two plants
        // with the same name: the first writes text 6 and positions 7, 8, 9; the second refers to
        // 6 and gets positions 10, 11, 12.
        auto [it, added] = strings.try_emplace(p.plantName, next);
        if (added)
            w.ObjectString(next++, p.plantName);
        else
            w.MemberReference(it->second);
        w.Int32(p.curStage);
        w.Boolean(p.hasWeed);
        w.Boolean(p.lastStage);
        for (int k = 0; k < 3; ++k)
        {
            // Only the reference is written here; the id is remembered so that the position itself
            // can follow after all plants.
            positionIds.push_back(next);
            w.MemberReference(next++);
        }
    }
    // positionIds holds three ids per plant in the order size, position, rotation, so k / 3 finds
    // the plant and k % 3 the field: k = 4 is the position of plant 1.
    for (std::size_t k = 0; k < positionIds.size(); ++k)
    {
        const PlantData& p = plants[k / 3];
        const PlantPositionData& v = k % 3 == 0 ? p.plantSize : (k % 3 == 1 ? p.plantPosition : p.plantRotation);
        if (k == 0)
            w.ClassWithMembersAndTypes(
                positionIds[0], kPositionClass, kPositionMembers,
                {Prim(PrimitiveType::Single), Prim(PrimitiveType::Single), Prim(PrimitiveType::Single)}, false, kLib);
        else
            w.ClassWithId(positionIds[k], positionIds[0]);
        w.Single(v.x);
        w.Single(v.y);
        w.Single(v.z);
    }
    w.MessageEnd();
    return w.bytes();
}

namespace
{
// The names are compared in order as well as by content, because the callers then read the values
// by index.
bool SameLayout(const ClassObject& c, const std::vector<std::string>& members)
{
    return c.memberNames == members && c.values.size() == members.size();
}

bool IsPrimitive(const MemberType& t, PrimitiveType p) { return t.type == BinaryType::Primitive && t.primitive == p; }

bool ReadPosition(const Document& doc, const Value& v, PlantPositionData& out, std::string& error)
{
    // A null position is accepted and becomes (0, 0, 0), whichever of the three fields it belongs
    // to.
    if (v.kind == Value::Kind::Null)
    {
        out = {};
        return true;
    }
    const ClassObject* c = doc.FindClass(v);
    if (!c || !SameLayout(*c, kPositionMembers))
    {
        error = "a position that is not an (x, y, z) object";
        return false;
    }
    // The type check has to come before the conversion below, which reads number without looking
    // at the value's kind.
    for (const MemberType& t : c->memberTypes)
        if (!IsPrimitive(t, PrimitiveType::Single))
        {
            error = "a position member that is not a Single";
            return false;
        }
    out = {static_cast<float>(c->values[0].number), static_cast<float>(c->values[1].number),
           static_cast<float>(c->values[2].number)};
    return true;
}

// On failure out may be partly filled; Read drops it and refuses the whole list.
bool ReadPlant(const Document& doc, const ClassObject& c, PlantData& out, std::string& error)
{
    const auto& t = c.memberTypes;
    // SameLayout is tested first. The position members are checked here only for being class
    // typed; their own layout is checked in ReadPosition.
    if (!SameLayout(c, kPlantMembers) || t[0].type != BinaryType::String || !IsPrimitive(t[1], PrimitiveType::Int32) ||
        !IsPrimitive(t[2], PrimitiveType::Boolean) || !IsPrimitive(t[3], PrimitiveType::Boolean) ||
        t[4].type != BinaryType::Class || t[5].type != BinaryType::Class || t[6].type != BinaryType::Class)
    {
        error = "a list element that is not a plant";
        return false;
    }
    const Value& name = c.values[0];
    // A null name is read as an empty one, while a value that resolves to no text is refused.
    if (name.kind == Value::Kind::Null)
        out.plantName.clear();
    else if (const std::string* s = doc.FindString(name))
        out.plantName = *s;
    else
    {
        error = "a plant name that is not a text";
        return false;
    }
    out.curStage = static_cast<std::int32_t>(c.values[1].integer);
    out.hasWeed = c.values[2].integer != 0;
    out.lastStage = c.values[3].integer != 0;
    // The chain stops at the first bad position, so error keeps the reason for that one.
    return ReadPosition(doc, c.values[4], out.plantSize, error) &&
           ReadPosition(doc, c.values[5], out.plantPosition, error) &&
           ReadPosition(doc, c.values[6], out.plantRotation, error);
}
} // namespace

// Either the whole list comes back or nothing; one bad plant discards those read before it.
std::optional<std::vector<PlantData>> Read(const std::vector<std::uint8_t>& bytes, std::string& error)
{
    std::optional<Document> doc = engine::nrbf::Read(bytes, error);
    if (!doc)
        return std::nullopt;
    // Each step yields null when the one before it failed, so the single test further down covers
    // a wrong root, a missing member and a wrong array.
    const Object* root = doc->Find(doc->rootId);
    const ClassObject* list = root ? std::get_if<ClassObject>(root) : nullptr;
    const Value* itemsRef = list ? list->Member("_items") : nullptr;
    const Value* size = list ? list->Member("_size") : nullptr;
    const Object* itemsObj = itemsRef && itemsRef->kind == Value::Kind::Reference
                                 ? doc->Find(static_cast<std::int32_t>(itemsRef->integer))
                                 : nullptr;
    const ArrayObject* items = itemsObj ? std::get_if<ArrayObject>(itemsObj) : nullptr;
    if (!items || !size || size->kind != Value::Kind::Integer || size->integer < 0)
    {
        error = "the root is not a list of plants";
        return std::nullopt;
    }
    // The array may be longer than the list it backs: with _size 3 and length 4, slot 3 is
    // ignored. A _size above the array's length is cut to that length.
    const std::int64_t count = std::min<std::int64_t>(size->integer, items->length);
    std::vector<PlantData> out;
    for (const auto& [index, value] : items->items)
    {
        // Leaving at the first index past the count relies on the entries being in ascending
        // order.
        if (index >= count)
            break;
        const ClassObject* plant = doc->FindClass(value);
        PlantData p;
        if (!plant || !ReadPlant(*doc, *plant, p, error))
        {
            // A reason set by ReadPlant is more exact and is kept; the general text is used only
            // while error is empty, so callers should pass in an empty string.
            if (error.empty())
                error = "a list slot that is not a plant";
            return std::nullopt;
        }
        out.push_back(std::move(p));
    }
    return out;
}
} // namespace PlantDataStream
