/*
 * Paints small ground-type maps in memory, surveys them and checks the resulting field tables
 * against hand-worked sizes or the plain algorithms in Literal.h. A picture is turned into a mask
 * with one byte per pixel, a FieldScan works through the mask within a budget, and its table is
 * moved out for comparison. Two rule sets run side by side, the bytes rules on Rgba8 data and the
 * cached rules on texture colours with a tolerance. The snapshot tests cover the step before a
 * scan, where a map texture is sampled row by row into a square of another size.
 */
#include "gps/FieldSurvey.h"

#include <gtest/gtest.h>

#include <random>

#include "Literal.h"
#include "engine/render/Texture.h"
#include "gps/GuidanceLine.h"
#include "terrain/GroundTypes.h"
#include "terrain/IndexMap.h"

using namespace engine;

namespace
{
// The ground colours that count as field. The tests need kGrass1 and kFieldDirt to be among them
// and kAsphalt not to be, since asphalt serves as the gap between fields.
const std::vector<Rgba8> kAllowed = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
const Rgba8 kGrass1 = GroundTypes::TextureIDs[0];
const Rgba8 kFieldDirt = GroundTypes::TextureIDs[2];
const Rgba8 kAsphalt = GroundTypes::TextureIDs[11];

/// A picture of blocks on asphalt: each block is x0, y0, width, height.
struct Block
{
    // Covers columns x to x + w - 1 and rows y to y + h - 1. The block must lie wholly on the
    // picture, because Picture writes its pixels without a bounds check.
    int x, y, w, h;
};

// Rows are stored one after another, with pixel (x, y) at x + y * N: in a picture 1600 wide, pixel
// (2, 30) is entry 48002. The mask and the scan use the same layout.
std::vector<Rgba8> Picture(int N, const std::vector<Block>& blocks, Rgba8 ground = kFieldDirt)
{
    std::vector<Rgba8> data(static_cast<std::size_t>(N) * N, kAsphalt);
    for (const Block& b : blocks)
        for (int y = b.y; y < b.y + b.h; ++y)
            for (int x = b.x; x < b.x + b.w; ++x)
                data[static_cast<std::size_t>(x + y * N)] = ground;
    return data;
}

// Surveys under the bytes rules: pixels that touch only at a corner belong together, and a region
// of exactly minSize pixels is kept.
gps::FieldTable ScanBytes(const std::vector<Rgba8>& data, int N, int minSize = 1500)
{
    std::vector<std::uint8_t> mask(data.size());
    for (std::size_t k = 0; k < data.size(); ++k)
        mask[k] = gps::IsColorAllowed(data[k], kAllowed);
    gps::ScanRules rules{gps::Neighbours::Eight, false, minSize, false};
    gps::FieldScan scan(mask.data(), N, N, rules);
    // Run returns false when its budget ends before the scan does. This budget of about 1.1
    // million million units is far above what these maps need, so one call must finish.
    gps::SliceBudget budget = gps::SliceBudget::Work(1LL << 40);
    EXPECT_TRUE(scan.Run(budget));
    // The table is a member of a local object, so a plain return would copy it.
    return std::move(scan.table);
}

// The same blocks as Picture, painted for the cached rules: blue stands for field and green for
// everything else.
Texture2D Splat(int N, const std::vector<Block>& blocks)
{
    Texture2D t(N, N);
    // This green is 0.2, 0.6 and 0.8 away from blue in its three channels, each more than the 0.1
    // tolerance in ScanCached.
    t.Fill(Color(0.2f, 0.6f, 0.2f, 1.0f));
    for (const Block& b : blocks)
        for (int y = b.y; y < b.y + b.h; ++y)
            for (int x = b.x; x < b.x + b.w; ++x)
                t.SetPixel(x, y, Color(0.0f, 0.0f, 1.0f, 0.3f)); // alpha is not compared
    return t;
}

// Surveys under the cached rules: only pixels that share an edge belong together, and a region
// needs more than 1500 pixels. The limit is fixed here, so smaller test blocks yield no field.
gps::FieldTable ScanCached(const Texture& map)
{
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(map.width()) * map.height());
    const std::vector<Color> targets = {Color::blue()};
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x)
            mask[static_cast<std::size_t>(x + y * map.width())] =
                gps::IsAnyTargetColorMatch(map.GetPixel(x, y), targets, 0.1f);
    gps::FieldScan scan(mask.data(), map.width(), map.height(), {gps::Neighbours::Four, true, 1500, true});
    gps::SliceBudget budget = gps::SliceBudget::Work(1LL << 40);
    EXPECT_TRUE(scan.Run(budget));
    return std::move(scan.table);
}

// Keeps the table's order, so comparing the result checks the order of the fields as well as their
// sizes.
std::vector<int> Sizes(const gps::FieldTable& t)
{
    std::vector<int> out;
    for (const gps::Field& f : t.fields)
        out.push_back(static_cast<int>(f.count));
    return out;
}

std::vector<int> Ids(const gps::FieldTable& t)
{
    std::vector<int> out;
    for (const gps::Field& f : t.fields)
        out.push_back(f.id);
    return out;
}
} // namespace

// One layout and what each rule set must find in it. An empty list means that every region is
// dropped.
struct SurveyCase
{
    const char* name;
    std::vector<Block> blocks;
    std::vector<int> bytesSizes;  ///< fields found by the bytes rules, in order
    std::vector<int> cachedSizes; ///< and by the cached rules
};

// The first layout has blocks ending at (41, 41) and starting at (42, 42), which touch only at a
// corner: eight neighbours give one field of 3200 pixels, four give two of 1600. The three strips
// sit on either side of the size limit, where the bytes rules accept 1500 pixels and the cached
// rules start at 1501.
TEST(FieldSurvey, ConnectivitySizeAndNumberingDifferByVariant)
{
    // Blocks are laid out so the index order and the column order meet them in the same order.
    const std::vector<SurveyCase> cases = {
        {"corner-touching blocks", {{2, 2, 40, 40}, {42, 42, 40, 40}}, {3200}, {1600, 1600}},
        {"1,499 pixels", {{2, 2, 1499, 1}}, {}, {}},
        {"1,500 pixels", {{2, 2, 1500, 1}}, {1500}, {}},
        {"1,501 pixels", {{2, 2, 1501, 1}}, {1501}, {1501}},
        {"200, 2,000, 3,000 in that order",
         {{2, 2, 10, 20}, {2, 30, 1000, 2}, {2, 40, 1500, 2}},
         {2000, 3000},
         {2000, 3000}},
    };
    // Has to hold the longest strip, which starts at x = 2 and ends at x = 1502.
    const int N = 1600;
    for (const SurveyCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<Rgba8> data = Picture(N, c.blocks);
        gps::FieldTable bytes = ScanBytes(data, N);
        EXPECT_EQ(Sizes(bytes), c.bytesSizes);
        std::vector<int> ids;
        // Kept fields are numbered from 1 without gaps. In the last layout the region of 200
        // pixels comes first and is dropped, so those of 2000 and 3000 get 1 and 2.
        for (std::size_t i = 0; i < c.bytesSizes.size(); ++i)
            ids.push_back(static_cast<int>(i) + 1);
        EXPECT_EQ(Ids(bytes), ids) << "a dropped region's number is used again";
        Texture2D splat = Splat(N, c.blocks);
        gps::FieldTable cached = ScanCached(splat);
        EXPECT_EQ(Sizes(cached), c.cachedSizes);
    }
}

TEST(FieldSurvey, TheFourGroundKindsAreOneFieldAndABlendedSeamIsNone)
{
    const int N = 64;
    // Left half "Grass1", right half "FieldDirt": one kind of ground.
    std::vector<Rgba8> data(N * N, kGrass1);
    for (int y = 0; y < N; ++y)
        for (int x = N / 2; x < N; ++x)
            data[static_cast<std::size_t>(x + y * N)] = kFieldDirt;
    gps::FieldTable t = ScanBytes(data, N, 100);
    ASSERT_EQ(t.count(), 1);
    EXPECT_EQ(t.fields[0].count, static_cast<std::size_t>(N * N));

    // The same two grounds in a map the snapshot samples between texels: the blended column is not field
    // ground and splits them.
    auto map = std::make_shared<Texture2D>(48, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            map->SetPixel(x, y, (x < 24 ? kGrass1 : kFieldDirt).ToColor());
    // Entry j reads at texel j / 63 * 48 - 0.5. Entries 31 and 32 land at about 23.12 and 23.88,
    // between texels 23 and 24 where the grounds meet, so both are blends.
    gps::SnapshotSampler sampler(map, N);
    std::vector<Rgba8> snap(N * N);
    while (!sampler.done())
        sampler.SampleRow(snap.data() + sampler.rowsDone() * N);
    int seams = 0;
    for (int x = 0; x < N; ++x)
    {
        // One row is enough, because each column of the map has a single colour from top to
        // bottom.
        Rgba8 c = snap[static_cast<std::size_t>(x + 10 * N)];
        if (c != kGrass1 && c != kFieldDirt)
        {
            ++seams;
            EXPECT_FALSE(gps::IsColorAllowed(c, kAllowed)) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        }
    }
    // Without a blended pixel the loop above would check nothing and still pass.
    EXPECT_GE(seams, 1);
    gps::FieldTable split = ScanBytes(snap, N, 100);
    EXPECT_EQ(split.count(), 2);
}

TEST(FieldSurvey, SnapshotSamplesAtWholeStepsOfTheSideAndMatchesThePlainSample)
{
    // Texel x of an 8-wide ramp holds red 10 x: entry j reads at u = j / 7, so both ends are the end texels.
    auto ramp = std::make_shared<Texture2D>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ramp->SetPixel(x, y, Rgba8(static_cast<std::uint8_t>(10 * x), 0, 0, 255).ToColor());
    gps::SnapshotSampler sampler(ramp, 8);
    std::vector<Rgba8> row(8);
    sampler.SampleRow(row.data());
    EXPECT_EQ(row[0].r, 0);
    EXPECT_EQ(row[7].r, 70);
    // u = 1 / 7: x = 8 / 7 − 0.5 = 0.642…, so 6.42… rounds to 6.
    EXPECT_EQ(row[1].r, 6);

    // Every entry, blends and rounding (ties to even) included, is the texture's own bilinear read at that point.
    std::mt19937 rng(7);
    // Side 8 shrinks the 32-wide map and 33 stretches it. Even 64 on 64 blends, because the steps
    // are 1/63 of the map: entry 1 reads at 64 / 63 - 0.5, about 0.52.
    for (int side : {8, 33, 64})
        for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24})
        {
            auto map = std::make_shared<Texture2D>(side == 64 ? 64 : 32, side == 64 ? 64 : 32, format);
            for (int y = 0; y < map->height(); ++y)
                for (int x = 0; x < map->width(); ++x)
                    map->SetPixel(x, y,
                                  rng() % 3 ? GroundTypes::TextureIDs[rng() % 12].ToColor()
                                            : Rgba8(static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()),
                                                    static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()))
                                                  .ToColor());
            gps::SnapshotSampler s(map, side);
            std::vector<Rgba8> out(static_cast<std::size_t>(side));
            for (int i = 0; i < side; ++i)
            {
                // Each call delivers the next row, so i follows the sampler's own row count, and
                // the buffer can be reused once its row is checked.
                s.SampleRow(out.data());
                for (int j = 0; j < side; ++j)
                    ASSERT_EQ(out[static_cast<std::size_t>(j)], gps::SnapshotSampler::Sample(*map, j, i, side))
                        << "side " << side << " at " << j << "," << i;
            }
        }
}

TEST(FieldSurvey, SnapshotKeepsTheMapAsItWasWhenRowsArePaintedMidWay)
{
    auto map = std::make_shared<Texture2D>(64, 64);
    map->Fill(kFieldDirt.ToColor());
    // A copy made before any painting, since the sampler shares the live map that is changed
    // below.
    const Texture2D before(*map);
    gps::SnapshotSampler s(map, 64);
    std::vector<Rgba8> snap(64 * 64);
    for (int i = 0; i < 20; ++i)
        s.SampleRow(snap.data() + i * 64);
    // A paint about to change rows 10..40 tells the sampler first.
    s.FreezeRows(10, 40);
    // Rows 0 to 19 are already sampled, so the paint lies partly behind the sampler and partly
    // ahead. Row 20 of the snapshot reads at 20 * 64 / 63 - 0.5, about 19.82, and would pick up
    // asphalt from map row 20 without the freeze.
    for (int y = 10; y <= 40; ++y)
        for (int x = 0; x < 64; ++x)
            map->SetPixel(x, y, kAsphalt.ToColor());
    while (!s.done())
        s.SampleRow(snap.data() + s.rowsDone() * 64);
    for (int i = 0; i < 64; ++i)
        for (int j = 0; j < 64; ++j)
            ASSERT_EQ(snap[static_cast<std::size_t>(j + i * 64)], gps::SnapshotSampler::Sample(before, j, i, 64));
}

// The generator runs on through the rounds, so each one surveys a different map.
TEST(FieldSurvey, ScansMatchThePlainAlgorithmsOnRandomMapsWhateverTheSlices)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 4; ++round)
    {
        const int N = 160;
        std::vector<Rgba8> data(N * N, kAsphalt);
        for (int b = 0; b < 30; ++b)
        {
            int x0 = static_cast<int>(rng() % N), y0 = static_cast<int>(rng() % N);
            int w = 5 + static_cast<int>(rng() % 60), h = 5 + static_cast<int>(rng() % 60);
            Rgba8 c = kAllowed[rng() % 4];
            // Blocks may start anywhere, so they are cut at the far edges: one from x0 = 150 with
            // w = 20 stops at 159. About one pixel in 40 stays asphalt, which gives the regions
            // holes and ragged edges.
            for (int y = y0; y < std::min(N, y0 + h); ++y)
                for (int x = x0; x < std::min(N, x0 + w); ++x)
                    data[static_cast<std::size_t>(x + y * N)] = (rng() % 40) ? c : kAsphalt;
        }
        std::vector<literal::Field> want = literal::BytesScan(data, N, 300, kAllowed);
        std::vector<std::uint8_t> mask(data.size());
        for (std::size_t k = 0; k < data.size(); ++k)
            mask[k] = gps::IsColorAllowed(data[k], kAllowed);
        gps::FieldScan scan(mask.data(), N, N, {gps::Neighbours::Eight, false, 300, false});
        int slices = 0;
        for (;;)
        {
            // Between 1 and 997 units, a new amount for each slice, so the scan is interrupted at
            // irregular places and must resume where it stopped.
            gps::SliceBudget tiny = gps::SliceBudget::Work(1 + static_cast<long long>(rng() % 997));
            ++slices;
            if (scan.Run(tiny))
                break;
        }
        // Proves that the scan really was cut up; finishing in a few slices would leave resuming
        // untested.
        EXPECT_GT(slices, 10);
        // Stops the test on a wrong count, because the loop below indexes both lists.
        ASSERT_EQ(scan.table.count(), static_cast<int>(want.size()));
        for (std::size_t i = 0; i < want.size(); ++i)
        {
            const gps::Field& f = scan.table.fields[i];
            EXPECT_EQ(f.id, want[i].id);
            EXPECT_EQ(scan.table.Coords(f), want[i].coords) << "pixel order of field " << f.id;
            EXPECT_EQ(f.center, want[i].center);
        }

        Texture2D splat(N, N);
        // Only kFieldDirt turns blue. The other three field colours become background, so the
        // cached scan faces different regions from the bytes scan.
        for (std::size_t k = 0; k < data.size(); ++k)
            splat.SetPixel(static_cast<int>(k % N), static_cast<int>(k / N),
                           data[k] == kFieldDirt ? Color::blue() : Color(0.1f, 0.5f, 0.2f, 1.0f));
        std::vector<literal::Field> wantCached = literal::CachedScan(splat, {Color::blue()}, 0.1f);
        gps::FieldTable cached = ScanCached(splat);
        ASSERT_EQ(cached.count(), static_cast<int>(wantCached.size()));
        for (std::size_t i = 0; i < wantCached.size(); ++i)
        {
            EXPECT_EQ(cached.fields[i].id, wantCached[i].id);
            EXPECT_EQ(cached.Coords(cached.fields[i]), wantCached[i].coords);
            EXPECT_EQ(cached.fields[i].center, wantCached[i].center);
        }
    }
}

TEST(FieldSurvey, CachedPixelsMustLieOnTheMap)
{
    gps::FieldTable t;
    // The size must be set first, as the coordinates are checked against it: on a width of 10 the
    // last valid column is 9.
    t.width = t.height = 10;
    EXPECT_TRUE(t.AddFromCoords(4, {{1, 1}, {2, 1}}));
    EXPECT_FALSE(t.AddFromCoords(5, {{1, 1}, {10, 1}}));
    EXPECT_FALSE(t.AddFromCoords(6, {{-1, 1}}));
    EXPECT_FALSE(t.AddFromCoords(7, {{1.5f, 1}}));
    // Refused lists leave nothing behind, not even the second one, whose first pixel was valid.
    ASSERT_EQ(t.count(), 1);
    EXPECT_EQ(t.fields[0].center, Vector2(1.5f, 1.0f));
}
