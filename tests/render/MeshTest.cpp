/*
 * Checks mesh geometry by measuring it: winding through cross products, size through bounds, and
 * sharing through pointer equality. The primitives are built directly or from JSON forms, where
 * bad input shows up as a null mesh or a fallback plus warnings in a ReadContext. The later tests
 * cover index validation, combining meshes under transforms and blend shapes, with inputs small
 * enough to work out by hand.
 */
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

using namespace engine;

namespace
{
// Every triangle of a closed convex primitive must face away from its centre: clockwise from outside.
void ExpectOutwardWinding(const Mesh& m, const char* what)
{
    const auto& v = m.vertices();
    const auto& t = m.GetTriangles(0);
    int faced = 0;
    for (std::size_t i = 0; i < t.size(); i += 3)
    {
        Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        // The cross product of two edges gives the side the triangle faces, and its length is
        // twice the area, so a near-zero length marks a collapsed triangle that faces nowhere.
        Vector3 f = Vector3::Cross(b - a, c - a);
        if (f.sqrMagnitude() < 1e-10f)
            continue; // pole triangles of round bodies are degenerate
        Vector3 centroid = (a + b + c) / 3.0f;
        // In a convex body the line from the centre to a face's centroid points outward, so a
        // positive dot product means the face looks out. This test does not hold for concave
        // shapes.
        EXPECT_GT(Vector3::Dot(f, centroid - m.bounds().center), 0.0f) << what << " triangle " << i / 3;
        ++faced;
    }
    // Without this a mesh of nothing but collapsed triangles, or of none, would pass.
    EXPECT_GT(faced, 0) << what;
}
} // namespace

TEST(MeshPrimitives, ClosedPrimitivesWindOutwardAndHaveTheirSize)
{
    struct Case
    {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        // Full extents, not half: a radius of 0.5 gives a width of 1, and the capsule's height of
        // 2 already includes its round ends.
        Vector3 size;
    };
    Case cases[] = {{"box", MeshPrimitives::Box({2, 1, 4}), {2, 1, 4}},
                    {"cylinder", MeshPrimitives::Cylinder(0.5f, 3, 32), {1, 3, 1}},
                    {"sphere", MeshPrimitives::Sphere(2, 24), {4, 4, 4}},
                    {"capsule", MeshPrimitives::Capsule(0.5f, 2, 24), {1, 2, 1}}};
    for (const Case& c : cases)
    {
        ExpectOutwardWinding(*c.mesh, c.name);
        Vector3 s = c.mesh->bounds().size();
        // Round bodies are built from flat segments, so their extents may fall slightly short of
        // the exact size.
        EXPECT_NEAR(s.x, c.size.x, 0.02f) << c.name;
        EXPECT_NEAR(s.y, c.size.y, 0.02f) << c.name;
        EXPECT_NEAR(s.z, c.size.z, 0.02f) << c.name;
        EXPECT_EQ(c.mesh->normals().size(), c.mesh->vertices().size()) << c.name;
    }
}

TEST(MeshPrimitives, PlaneAndTerrainFaceUp)
{
    auto plane = MeshPrimitives::Plane({10, 20}, 4);
    auto terrain = MeshPrimitives::TerrainGrid({10, 10}, 8, [](float x, float) { return x * 0.1f; });
    for (const auto& m : {plane, terrain})
    {
        const auto& v = m->vertices();
        const auto& t = m->GetTriangles(0);
        // The comparison is strict, so a collapsed triangle fails here instead of being skipped.
        for (std::size_t i = 0; i < t.size(); i += 3)
            ASSERT_GT(Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]).y, 0.0f);
    }
    // Four divisions a side make five vertices a side: 5 * 5 = 25.
    EXPECT_EQ(plane->vertices().size(), 25u);
    EXPECT_NEAR(plane->bounds().size().z, 20.0f, 1e-4f);
    // The sloped grid's normals lean against the slope.
    EXPECT_LT(terrain->normals()[40].x, 0.0f);
    // The height function climbs 0.1 per unit over a grid 10 wide, so it rises by 1 wherever the
    // grid starts.
    EXPECT_NEAR(terrain->bounds().size().y, 1.0f, 1e-4f);
}

TEST(MeshPrimitives, SceneFormsBuildShareAndWarn)
{
    ReadContext ctx;
    auto a = MeshPrimitives::FromJson(Json::parse(R"({"primitive": "box", "size": [2, 1, 4]})"), ctx);
    auto b = MeshPrimitives::FromJson(Json::parse(R"({"primitive": "box", "size": [2, 1, 4]})"), ctx);
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b); // one mesh, so their renderers batch
    EXPECT_EQ(a->source["primitive"], "box");
    auto cyl = MeshPrimitives::FromJson(Json::parse(R"({"primitive": "cylinder", "radius": 0.5, "height": 1})"), ctx);
    ASSERT_TRUE(cyl);
    EXPECT_NEAR(cyl->bounds().size().y, 1.0f, 1e-4f);
    EXPECT_EQ(ctx.warnings, 0);

    // An unknown primitive, a form without one and a value that is not an object each give null
    // and exactly one warning; the fresh context keeps the counts apart.
    for (const char* bad : {R"({"primitive": "teapot"})", R"({"size": [1, 1, 1]})", R"([1, 2])"})
    {
        ReadContext c;
        EXPECT_FALSE(MeshPrimitives::FromJson(Json::parse(bad), c)) << bad;
        EXPECT_EQ(c.warnings, 1) << bad;
    }
    ReadContext c;
    auto fallback = MeshPrimitives::FromJson(Json::parse(R"({"primitive": "box", "size": [-1, "x", 2]})"), c);
    ASSERT_TRUE(fallback); // bad sizes fall back to 1 with a warning
    EXPECT_GE(c.warnings, 1);
    EXPECT_NEAR(fallback->bounds().size().x, 1.0f, 1e-4f);
}

TEST(Mesh, TrianglesPastTheVerticesAreRefused)
{
    Mesh m;
    m.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}});
    // Three vertices allow indices 0 to 2, so 3 is refused; the next call fails because two
    // indices do not make a whole triangle.
    EXPECT_FALSE(m.SetTriangles({0, 1, 3}));
    EXPECT_FALSE(m.SetTriangles({0, 1}));
    EXPECT_TRUE(m.SetTriangles({0, 1, 2}));
    m.RecalculateNormals();
    // The edges (0, 0, 1) and (1, 0, 1) have the cross product (0, 1, 0), so this order faces up.
    EXPECT_NEAR(m.normals()[0].y, 1.0f, 1e-6f);
}

TEST(Mesh, CombineMeshesMovesVerticesAndMergesOrSplitsSubMeshes)
{
    auto box = MeshPrimitives::Box({1, 1, 1});
    std::vector<CombineInstance> parts = {{box, 0, Matrix4x4::Translate({10, 0, 0})},
                                          {box, 0, Matrix4x4::TRS({0, 5, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2})}};
    auto merged = CombineMeshes(parts, true);
    EXPECT_EQ(merged->vertices().size(), 2 * box->vertices().size());
    EXPECT_EQ(merged->subMeshCount(), 1);
    EXPECT_EQ(merged->triangleCount(), 2 * box->triangleCount());
    // The first box reaches 10 + 0.5 on x; the second, doubled in size, reaches 5 + 1 on y, which
    // its turn about y does not change.
    EXPECT_NEAR(merged->bounds().max().x, 10.5f, 1e-4f);
    EXPECT_NEAR(merged->bounds().max().y, 6.0f, 1e-4f);
    auto split = CombineMeshes(parts, false);
    EXPECT_EQ(split->subMeshCount(), 2);
    // Vertices share one list even when sub-meshes stay split, so the second part's indices are
    // shifted by the first part's vertex count.
    EXPECT_EQ(split->GetTriangles(1).front(), static_cast<int>(box->vertices().size()) + box->GetTriangles(0).front());
}

TEST(Mesh, BlendShapesMoveVerticesByWeight)
{
    Mesh m;
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    m.SetTriangles({0, 2, 1});
    m.RecalculateNormals();
    // One offset for three vertices is refused: a shape needs an offset for each vertex, though
    // the last list may stay empty.
    EXPECT_FALSE(m.AddBlendShape({"bad", {{0, 1, 0}}, {}}));
    ASSERT_TRUE(m.AddBlendShape({"fill", {{0, 2, 0}, {0, 2, 0}, {0, 0, 0}}, {}}));
    EXPECT_EQ(m.GetBlendShapeIndex("fill"), 0);
    EXPECT_EQ(m.GetBlendShapeIndex("none"), -1);
    Mesh out;
    m.ApplyBlendShapes({50.0f}, out);
    // Weights are percentages: 50 applies half of the offset of 2, which gives 1.
    EXPECT_FLOAT_EQ(out.vertices()[0].y, 1.0f);
    EXPECT_FLOAT_EQ(out.vertices()[2].y, 0.0f);
    EXPECT_EQ(out.GetTriangles(0), m.GetTriangles(0));
    // The bounds must follow the moved vertices, not be copied from the flat source.
    EXPECT_FLOAT_EQ(out.bounds().max().y, 1.0f);
}
