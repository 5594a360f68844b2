/*
 * Checks the writer and reader of plant lists in the .NET binary object format. The streams are
 * assembled by hand, so a mistake shared by writer and reader can't hide itself. Objects carry ids
 * and point to one another by id, sometimes ahead of the object meant, so the reader has to join
 * them up whatever their order. StandardTwoPlants is the common sample: the writer must match it,
 * the reader must accept it, and the damaged streams are cut or altered copies of it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "crops/PlantData.h"
#include "engine/storage/Nrbf.h"

namespace
{
/// Bytes of a stream assembled record by record from the published layout, independent of our writer.
struct Bytes
{
    std::vector<std::uint8_t> b;
    Bytes& u8(int v)
    {
        b.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    // Lowest byte first. The cast to unsigned makes the shifts well defined for negative values,
    // so -1 becomes four bytes of 0xFF.
    Bytes& i32(std::int32_t v)
    {
        for (int k = 0; k < 4; ++k)
            b.push_back(static_cast<std::uint8_t>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF));
        return *this;
    }
    Bytes& f32(float f)
    {
        std::uint32_t v;
        // Copies the float's bit pattern; a cast would convert the value instead.
        std::memcpy(&v, &f, 4);
        return i32(static_cast<std::int32_t>(v));
    }
    Bytes& str(const std::string& s)
    {
        // The format spends 7 bits of each length byte on the number, so a text under 128 bytes
        // needs just one.
        u8(static_cast<int>(s.size())); // every text here is shorter than 128 bytes
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& header(int root) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    Bytes& library(int id, const std::string& name) { return u8(12).i32(id).str(name); }
    // Order matters: member names, then their types, then the values. The items are only a
    // reference, so an array with arrayId must be written elsewhere, and size is stored as both
    // the size and the version.
    Bytes& list(int id, int arrayId, int size, int lib)
    {
        u8(4).i32(id).str("MyList").i32(3).str("_items").str("_size").str("_version");
        u8(4).u8(0).u8(0).str("MyPlant[]").i32(lib).u8(8).u8(8);
        return u8(9).i32(arrayId).i32(size).i32(size);
    }
    Bytes& array(int id, int length, int lib)
    {
        // Writes only the array's head. The caller must follow it with entries that fill exactly
        // this many slots, nulls included.
        return u8(7).i32(id).u8(0).i32(1).i32(length).u8(4).str("MyPlant").i32(lib);
    }
    Bytes& ref(int id) { return u8(9).i32(id); }
    // Ends after the layout, so the caller appends the seven values in the order of the names.
    // Later plants can then name this id instead of repeating the layout.
    Bytes& plantClass(int id, int lib)
    {
        u8(5).i32(id).str("MyPlant").i32(7);
        for (const char* m :
             {"plantName", "curStage", "hasWeed", "lastStage", "plantSize", "plantPosition", "plantRotation"})
            str(m);
        // One type byte for each of the seven members, then the further detail that the primitive
        // and class members need, in the same order.
        u8(1).u8(0).u8(0).u8(0).u8(4).u8(4).u8(4);
        u8(8).u8(1).u8(1);
        for (int k = 0; k < 3; ++k)
            str("MyPosition").i32(lib);
        return i32(lib);
    }
    Bytes& positionClass(int id, int lib)
    {
        return u8(5)
            .i32(id)
            .str("MyPosition")
            .i32(3)
            .str("x")
            .str("y")
            .str("z")
            .u8(0)
            .u8(0)
            .u8(0)
            .u8(11)
            .u8(11)
            .u8(11)
            .i32(lib);
    }
    Bytes& xyz(float x, float y, float z) { return f32(x).f32(y).f32(z); }
};

PlantData Plant(const std::string& name, int stage, bool weed, float x)
{
    PlantData p;
    p.plantName = name;
    p.curStage = stage;
    p.hasWeed = weed;
    // Here the flag is true only at stage 3, so the two sample plants differ in it. The numbers
    // are exact in binary, which lets the tests compare them with ==.
    p.lastStage = stage == 3;
    p.plantSize = {1, 1.5f, 1};
    p.plantPosition = {x, 0.25f, -x};
    p.plantRotation = {270, x * 10, 0};
    return p;
}

/// Our writer's standard form for two plants of one crop: ids in first-reference order, the shared name as a
/// reference, the later objects by their class's layout.
std::vector<std::uint8_t> StandardTwoPlants()
{
    Bytes s;
    s.header(1).library(2, PlantDataStream::kLibrary);
    s.u8(4).i32(1).str(PlantDataStream::kListClass).i32(3).str("_items").str("_size").str("_version");
    s.u8(4).u8(0).u8(0).str(std::string(PlantDataStream::kPlantClass) + "[]").i32(2).u8(8).u8(8);
    // Ids in this stream: 1 list, 2 library, 3 array, 4 and 5 plants, 6 the name, 7 to 9 the first
    // plant's positions and 10 to 12 the second's.
    s.ref(3).i32(2).i32(2);
    s.u8(7).i32(3).u8(0).i32(1).i32(2).u8(4).str(PlantDataStream::kPlantClass).i32(2).ref(4).ref(5);
    s.u8(5).i32(4).str(PlantDataStream::kPlantClass).i32(7);
    for (const char* m :
         {"plantName", "curStage", "hasWeed", "lastStage", "plantSize", "plantPosition", "plantRotation"})
        s.str(m);
    s.u8(1).u8(0).u8(0).u8(0).u8(4).u8(4).u8(4).u8(8).u8(1).u8(1);
    for (int k = 0; k < 3; ++k)
        s.str(PlantDataStream::kPositionClass).i32(2);
    s.i32(2);
    // The first plant carries the name in full under id 6, while its three positions are
    // references to objects that come later.
    s.u8(6).i32(6).str("Soja").i32(3).u8(1).u8(1).ref(7).ref(8).ref(9);
    // Object 5 borrows the layout of object 4 and refers back to text 6 rather than writing the
    // name again.
    s.u8(1).i32(5).i32(4).ref(6).i32(5).u8(0).u8(0).ref(10).ref(11).ref(12);
    s.u8(5).i32(7).str(PlantDataStream::kPositionClass).i32(3).str("x").str("y").str("z");
    s.u8(0).u8(0).u8(0).u8(11).u8(11).u8(11).i32(2).xyz(1, 1.5f, 1);
    // From the second position on, a record holds just its own id, the id of the layout (7) and
    // three numbers.
    s.u8(1).i32(8).i32(7).xyz(2, 0.25f, -2);
    s.u8(1).i32(9).i32(7).xyz(270, 20, 0);
    s.u8(1).i32(10).i32(7).xyz(1, 1.5f, 1);
    s.u8(1).i32(11).i32(7).xyz(3, 0.25f, -3);
    s.u8(1).i32(12).i32(7).xyz(270, 30, 0);
    s.u8(11);
    return s.b;
}
} // namespace

TEST(PlantDataStreamTest, TheWriterProducesTheStandardFormByteForByteAndReadsItBack)
{
    std::vector<PlantData> plants = {Plant("Soja", 3, true, 2), Plant("Soja", 5, false, 3)};
    EXPECT_EQ(PlantDataStream::Write(plants), StandardTwoPlants());
    std::string error;
    auto back = PlantDataStream::Read(StandardTwoPlants(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, plants) << "the stored stages are kept";
    // An empty list is a valid result, distinct from the missing value that marks a refusal.
    auto empty = PlantDataStream::Read(PlantDataStream::Write({}), error);
    ASSERT_TRUE(empty) << error;
    EXPECT_TRUE(empty->empty());
}

TEST(PlantDataStreamTest, TheReaderTakesNullSlotsForwardReferencesSharedObjectsAndOtherNames)
{
    // Capacity 8 for 2 plants, the plants written before the list that names them, one position object shared
    // by both plants, a null rotation and a different library and class names.
    Bytes s;
    s.header(1).library(7, "Other.Lib");
    // Plant 20 defines the layout and holds name 30. Its size and position both point to object
    // 40, which comes near the end of the stream, and its rotation is null.
    s.plantClass(20, 7).u8(6).i32(30).str("Milho").i32(2).u8(0).u8(0).ref(40).ref(40).u8(10);
    s.u8(1).i32(21).i32(20).ref(30).i32(-1).u8(1).u8(0).ref(41).ref(40).ref(41);
    s.list(1, 5, 2, 7);
    // Two references, a run of 3 nulls, a run of 2 and a single null fill the 8 slots, of which
    // the list counts 2 as used.
    s.array(5, 8, 7).ref(20).ref(21).u8(13).u8(3).u8(14).i32(2).u8(10);
    s.positionClass(40, 7).xyz(1, 2, 3);
    s.u8(1).i32(41).i32(40).xyz(4, 5, 6);
    s.u8(11);
    std::string error;
    auto plants = PlantDataStream::Read(s.b, error);
    ASSERT_TRUE(plants) << error;
    ASSERT_EQ(plants->size(), 2u);
    EXPECT_EQ((*plants)[0].plantName, "Milho");
    EXPECT_EQ((*plants)[1].plantName, "Milho");
    EXPECT_EQ((*plants)[0].plantPosition, (PlantPositionData{1, 2, 3}));
    // A null position object is read as the default value and doesn't cause a refusal.
    EXPECT_EQ((*plants)[0].plantRotation, PlantPositionData{});
    EXPECT_EQ((*plants)[1].plantSize, (PlantPositionData{4, 5, 6}));
    EXPECT_EQ((*plants)[1].curStage, -1);
    EXPECT_TRUE((*plants)[1].hasWeed);
}

TEST(PlantDataStreamTest, TruncatedGarbledOrForeignStreamsAreRefusedWithoutACrash)
{
    const std::vector<std::uint8_t> good = StandardTwoPlants();
    std::string error;
    // Stops one byte short of the full length, so even a stream that lacks only its end record
    // must be refused.
    for (std::size_t cut = 0; cut < good.size(); ++cut)
    {
        std::vector<std::uint8_t> part(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(PlantDataStream::Read(part, error)) << "cut at " << cut;
    }
    std::mt19937 rng(3);
    for (int round = 0; round < 2000; ++round)
    {
        std::vector<std::uint8_t> bad = good;
        // Replaces one to four bytes. The new byte may equal the old one or still make a readable
        // stream, which is why no result is expected from the read.
        for (int k = 0; k < 1 + round % 4; ++k)
            bad[rng() % bad.size()] = static_cast<std::uint8_t>(rng());
        PlantDataStream::Read(bad, error); // refused or read; never a crash
    }
    // A huge array length or null run from a few bytes allocates nothing.
    Bytes huge;
    // The nulls claimed by the run fill the claimed array exactly, so the stream is valid and
    // reads as no plants. Memory must follow the entries really present, not the stated length.
    huge.header(1).library(2, "L").list(1, 3, 0x7FFFFFFF, 2).array(3, 0x7FFFFFFF, 2).u8(14).i32(0x7FFFFFFF).u8(11);
    auto none = PlantDataStream::Read(huge.b, error);
    ASSERT_TRUE(none) << error;
    EXPECT_TRUE(none->empty());
    // A stream that is not a plant list: an unknown record, a duplicate id, a dangling reference.
    Bytes unknown;
    unknown.header(1).u8(21).u8(11);
    EXPECT_FALSE(PlantDataStream::Read(unknown.b, error));
    Bytes dup;
    // Two texts claim id 1, which would leave any reference to it ambiguous.
    dup.header(1).u8(6).i32(1).str("a").u8(6).i32(1).str("b").u8(11);
    EXPECT_FALSE(PlantDataStream::Read(dup.b, error));
    Bytes dangling;
    // The list points to array 99, which no record defines; the error has to name that id.
    dangling.header(1).library(2, "L").list(1, 99, 0, 2).u8(11);
    EXPECT_FALSE(PlantDataStream::Read(dangling.b, error));
    EXPECT_NE(error.find("unknown object 99"), std::string::npos) << error;
    Bytes badText;
    // In UTF-8, 0xC3 opens a two-byte character and 0x28 can't continue it, so the text is refused
    // although its length is right.
    badText.header(1).u8(6).i32(1).u8(2).u8(0xC3).u8(0x28).u8(11);
    EXPECT_FALSE(PlantDataStream::Read(badText.b, error));
}
