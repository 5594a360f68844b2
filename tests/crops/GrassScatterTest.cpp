/*
 * Checks how grass blades are scattered over a mesh, how a mask records pressed grass, and how two
 * components join both on one ground. Scatter turns triangles into blades, and ScatterIntoSquares
 * must give the same blades grouped by the square they stand in, which can be compared because
 * equal seeds give equal results. The mask holds one value per pixel that stamps lower and fading
 * raises. In the component tests LoadStart comes first, since the blade buffers and the mask are
 * read only after it.
 */
#include "crops/GrassScatter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "crops/GrassGPUInstancer.h"
#include "crops/GrassTrampleController.h"
#include "crops/TrampleMask.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/Time.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace
{
TEST(GrassScatter, BladesPerTriangleAreTheAreaTimesTheDensityRoundedHalfToEvenAtLeastOne)
{
    // The areas 1.25 and 1.75 are exact in binary, so their products land exactly on a half and
    // really test the tie rule.
    struct Case
    {
        float area;
        int density;
        int blades;
    } cases[] = {
        {1.25f, 2, 2}, // 2.5 -> 2
        {1.75f, 2, 4}, // 3.5 -> 4
        {0.01f, 2, 1}, // a tiny triangle still gets one
        {10.0f, 0, 1}, // density 0 too
        {3.0f, 3, 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GrassScatter::BladesForTriangle(c.area, c.density), c.blades) << c.area << " x " << c.density;
}

TEST(GrassScatter, DegenerateTrianglesGetNoneAndBladesLieInTheirTriangleTurnedToItsWorldNormal)
{
    // One triangle tilted 30 degrees about x (placed by a matrix), one with all corners in a line.
    const std::vector<Vector3> v{{0, 0, 0}, {0, 0, 4}, {4, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}};
    // The second triangle's corners lie on one line and its area is zero. It must be skipped
    // outright, as the minimum of one blade would otherwise apply to it.
    const std::vector<int> t{0, 1, 2, 3, 4, 5};
    // The scale is one, so the good triangle keeps its area of 4 x 4 / 2 = 8 square metres after
    // the turn.
    const Matrix4x4 place = Matrix4x4::TRS({10, 2, -5}, Quaternion::Euler(30, 0, 0), Vector3::one());
    GrassScatterSettings s;
    s.grassPerSquareMeter = 3;
    // With no offset the blades lie on the triangle itself, which the distance check below depends
    // on.
    s.heightOffset = 0.0f;
    s.seed = 42;
    std::vector<GrassBlade> blades;
    GrassScatter::Scatter(v, t, place, s, blades);
    ASSERT_EQ(blades.size(), 24u) << "8 m2 x 3 from the good triangle, none from the line";
    const Vector3 a = place.MultiplyPoint3x4(v[0]), b = place.MultiplyPoint3x4(v[1]), c = place.MultiplyPoint3x4(v[2]);
    // The order of the two edges gives the normal its sign; swapped, it would point down and the
    // check on each blade's up direction would fail.
    const Vector3 normal = Vector3::Cross(b - a, c - a).normalized();
    for (const GrassBlade& blade : blades)
    {
        // Barycentric weights inside 0..1 and on the plane.
        const Vector3 p = blade.position;
        EXPECT_NEAR(Vector3::Dot(p - a, normal), 0.0f, 1e-4f);
        const Vector3 v0 = b - a, v1 = c - a, v2 = p - a;
        const float d00 = Vector3::Dot(v0, v0), d01 = Vector3::Dot(v0, v1), d11 = Vector3::Dot(v1, v1);
        const float d20 = Vector3::Dot(v2, v0), d21 = Vector3::Dot(v2, v1);
        const float den = d00 * d11 - d01 * d01;
        // Solves p = a + wb * v0 + wc * v1. The weight of corner a is 1 - wb - wc, so the check
        // that the sum stays below one covers the third edge. The divisor is zero only for corners
        // in a line; here it is 16 x 16 = 256.
        const float wb = (d11 * d20 - d01 * d21) / den, wc = (d00 * d21 - d01 * d20) / den;
        EXPECT_GE(wb, -1e-4f);
        EXPECT_GE(wc, -1e-4f);
        EXPECT_LE(wb + wc, 1.0f + 1e-4f);
        const Vector3 up = blade.rotation * Vector3::up();
        EXPECT_NEAR(Vector3::Dot(up, normal), 1.0f, 1e-4f) << "each blade stands along the triangle's world normal";
    }
    // The same seed scatters the same blades.
    std::vector<GrassBlade> again;
    GrassScatter::Scatter(v, t, place, s, again);
    EXPECT_EQ(again[7].position, blades[7].position);
}

TEST(GrassScatter, TheKeepTestLeavesOutBladesOnOtherGround)
{
    const std::vector<Vector3> v{{0, 0, 0}, {0, 0, 10}, {10, 0, 0}};
    GrassScatterSettings s;
    s.grassPerSquareMeter = 2;
    s.keep = [](const Vector3& p) { return p.x < 5.0f; };
    std::vector<GrassBlade> blades;
    GrassScatter::Scatter(v, {0, 1, 2}, Matrix4x4::identity(), s, blades);
    // The triangle covers 50 square metres and would get 100 blades. The part with x below 5 is
    // 37.5 square metres, so about 75 should remain, and the limits leave room for chance.
    EXPECT_GT(blades.size(), 40u);
    EXPECT_LT(blades.size(), 100u);
    for (const GrassBlade& b : blades)
        EXPECT_LT(b.position.x, 5.0f);
}

TEST(GrassScatter, SquaresHoldThePlainScattersBladesEachInItsOwnSquare)
{
    // A tilted 30 x 30 m grid of 3 m cells over squares of 10 m (edges between vertices) and a keep test.
    const int n = 10;
    // Has 11 x 11 vertices. The height grows with x * z, so the ground is curved and the blades
    // take different rotations.
    std::vector<Vector3> v;
    std::vector<int> t;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
            v.push_back({3.0f * static_cast<float>(x), 0.1f * static_cast<float>(x * z), 3.0f * static_cast<float>(z)});
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
        {
            // Index of the cell's lower corner; adding n + 1 moves one row up. Both triangles use
            // the same winding, so their normals face the same side.
            const int a = z * (n + 1) + x;
            t.insert(t.end(), {a, a + n + 1, a + 1, a + 1, a + n + 1, a + n + 2});
        }
    // The shift and the turn bring some blades to negative coordinates and set the mesh edges
    // askew to the squares.
    const Matrix4x4 place = Matrix4x4::TRS({-7, 0, 4}, Quaternion::Euler(0, 20, 0), Vector3::one());
    GrassScatterSettings s;
    s.grassPerSquareMeter = 2;
    s.grassRotationX = 10.0f;
    s.seed = 7;
    s.keep = [](const Vector3& p) { return p.z < 25.0f; };
    std::vector<GrassBlade> plain;
    GrassScatter::Scatter(v, t, place, s, plain);
    const std::vector<GrassSquare> squares = GrassScatter::ScatterIntoSquares(v, t, place, s, 10.0f);
    std::size_t total = 0, next = 0;
    // One read position per square, counting how many of its blades the walk below has matched.
    std::vector<std::size_t> read(squares.size(), 0);
    for (const GrassSquare& sq : squares)
    {
        ASSERT_EQ(sq.positions.size(), sq.rotations.size());
        total += sq.positions.size();
    }
    ASSERT_EQ(total, plain.size());
    ASSERT_GT(squares.size(), 6u);
    // Walking the plain blades in order, each is the next unread blade of the square it stands in.
    for (const GrassBlade& b : plain)
    {
        // Floor is needed for negative coordinates: -3 / 10 must give square -1, while a plain
        // cast would give 0 and merge two squares.
        const int x = static_cast<int>(std::floor(b.position.x / 10.0f)),
                  z = static_cast<int>(std::floor(b.position.z / 10.0f));
        std::size_t i = 0;
        while (i < squares.size() && (squares[i].x != x || squares[i].z != z))
            ++i;
        ASSERT_LT(i, squares.size());
        if (read[i] == 0)
        {
            // A square is first read when its first blade comes up, so first reads must follow the
            // order of the list.
            EXPECT_EQ(i, next++) << "squares in the order their first blade came";
        }
        const GrassSquare& sq = squares[i];
        const Vector4& p = sq.positions[read[i]];
        EXPECT_EQ(Vector3(p.x, p.y, p.z), b.position);
        EXPECT_EQ(p.w, 1.0f);
        // The position moves on only here, after the blade's position has been read with the same
        // index.
        const Quaternion& q = sq.rotations[read[i]++];
        EXPECT_EQ(q.x, b.rotation.x);
        EXPECT_EQ(q.w, b.rotation.w);
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
        Bounds around = sq.bounds;
        around.extents += Vector3(1e-3f, 1e-3f, 1e-3f); // rounding of the centre and half-size
        EXPECT_TRUE(around.Contains(b.position));
    }
}

TEST(TrampleMask, StampsPressGrassOnlyAndFadingRaisesItBackUp)
{
    Texture2D mask(8, 8, TextureFormat::RGBA32);
    auto& d = mask.rawData();
    // Only the first of each pixel's four bytes is set. The first half of the data is rows 0 to 3,
    // so v = 0.5 / 8 hits grass and v = 7.5 / 8 does not.
    for (std::size_t i = 0; i < d.size(); i += 4)
        d[i] = i < d.size() / 2 ? TrampleMask::kStanding : TrampleMask::kNone; // grass in the lower half
    EXPECT_TRUE(TrampleMask::Stamp(mask, {0.5f / 8, 0.5f / 8}, 0.01f));
    EXPECT_FLOAT_EQ(TrampleMask::ValueAt(mask, {0.5f / 8, 0.5f / 8}), 64.0f / 255.0f);
    EXPECT_FALSE(TrampleMask::Stamp(mask, {0.5f / 8, 7.5f / 8}, 0.01f)) << "no grass there to press";
    EXPECT_FALSE(TrampleMask::Stamp(mask, {1.2f, 0.5f}, 0.01f)) << "outside the mask";
    // Carries the part of a step that one call couldn't apply over to the next. Without it, short
    // frames would each round to nothing and the grass would stay down.
    float carry = 0.0f;
    EXPECT_FALSE(TrampleMask::Fade(mask, 0.01f, carry)) << "less than one step of 8 bits waits";
    // 1200 frames of 1/60 s make 20 seconds.
    for (int i = 0; i < 1200; ++i)
        TrampleMask::Fade(mask, 1.0f / 60.0f, carry);
    EXPECT_FLOAT_EQ(TrampleMask::ValueAt(mask, {0.5f / 8, 0.5f / 8}), 1.0f) << "standing again within 20 s";
    // Fading must leave pixels without grass at zero, or bare ground would slowly turn into
    // standing grass.
    EXPECT_FLOAT_EQ(TrampleMask::ValueAt(mask, {0.5f / 8, 7.5f / 8}), 0.0f);
}

/// The ground mesh, the trample controller and the instancer as a map has them.
class GrassInstancerTest : public ::testing::Test
{
  protected:
    GrassInstancerTest()
    {
        h.NewScene("Mapa");
        // The components refer to each other, and all these references are filled in before
        // CloseBatch; new wiring belongs inside the batch too.
        h.scene()->OpenBatch();
        GameObject* ground = GameObject::Create("Ground");
        ground->AddComponent<MeshFilter>()->SetMesh(MeshPrimitives::Plane({40, 40}, 8));
        renderer = ground->AddComponent<MeshRenderer>();
        GameObject* g = GameObject::Create("Grass");
        trample = g->AddComponent<GrassTrampleController>();
        grass = g->AddComponent<GrassGPUInstancer>();
        // Both components share this one material, so what either of them sets shows up in the
        // object the tests read.
        material = std::make_shared<Material>();
        material->SetShader("Grass");
        trample->targetMeshRenderer = renderer;
        trample->grassMaterial = material;
        grass->targetMeshRenderer = renderer;
        grass->grassTrampleController = trample;
        grass->grassMaterial = material;
        grass->grassQuad = MeshPrimitives::GrassTuft(0.1f, 0.3f);
        h.scene()->CloseBatch();
    }
    engine::testing::Harness h;
    MeshRenderer* renderer = nullptr;
    GrassTrampleController* trample = nullptr;
    GrassGPUInstancer* grass = nullptr;
    std::shared_ptr<Material> material;
};

TEST_F(GrassInstancerTest, ABuildFillsTheBuffersAndSetsTheMaterial)
{
    // Density and radius are set before LoadStart because the build reads them: 40 x 40 m at 2
    // blades gives 3200 instances.
    grass->grassPerSquareMeter = 2;
    grass->radius = 30.0f;
    grass->LoadStart();
    EXPECT_EQ(grass->instanceCount, 40 * 40 * 2);
    EXPECT_EQ(material->GetFloat("_Radius"), 30.0f);
    ASSERT_NE(trample->maskTexture, nullptr);
    EXPECT_EQ(trample->maskTexture->width(), 512);
    // The chunk count is read after a frame has run, since chunks are drawn by frames and not by
    // the build.
    h.Step(1);
    EXPECT_GT(grass->chunksDrawn(), 0);
    grass->ReloadGrass();
    // LoadStart and ReloadGrass make one build each, and the frame between them adds none.
    EXPECT_EQ(grass->builds(), 2);
}

TEST_F(GrassInstancerTest, TheFarmerAndWheelsPressTheMaskWhichRisesAgain)
{
    grass->LoadStart();
    GameObject* farmer = GameObject::Create("Farmer");
    farmer->transform()->SetPosition({5, 0, 5});
    trample->player = farmer->transform();
    const Vector2 at = trample->WorldToMaskUV({5, 0, 5});
    // The 40 m plane is centred on the origin, so x = 5 maps to (5 + 20) / 40 = 0.625.
    EXPECT_NEAR(at.x, 25.0f / 40.0f, 1e-5f);
    EXPECT_NEAR(trample->GetBrushSizeInUV(1.5f), 1.5f / 40.0f, 1e-6f);
    h.Step(1);
    // A stamp leaves 64 / 255, about 0.25, so the limit of 0.3 allows a little fading within the
    // frame.
    EXPECT_LT(TrampleMask::ValueAt(*trample->maskTexture, at), 0.3f) << "bent where the farmer stands";
    trample->SendPositionToGrass(Vector3{-10, 0, -10});
    // Read without a frame in between: a position sent in, as for a wheel, is stamped at once.
    EXPECT_LT(TrampleMask::ValueAt(*trample->maskTexture, trample->WorldToMaskUV({-10, 0, -10})), 0.3f);
    // The farmer has to leave, because the spot under him is pressed for as long as he stands
    // there.
    farmer->transform()->SetPosition({15, 0, 15});
    h.StepSeconds(20.0f);
    EXPECT_FLOAT_EQ(TrampleMask::ValueAt(*trample->maskTexture, at), 1.0f) << "and stands again once he left";
    const Vector2 outside = trample->WorldToMaskUV({30, 0, 0});
    // (30 + 20) / 40 is 1.25. The value isn't clamped, so a stamp there is refused instead of
    // pressing the mask's edge.
    EXPECT_GT(outside.x, 1.0f) << "a point beyond the ground maps outside 0..1";
}
} // namespace
