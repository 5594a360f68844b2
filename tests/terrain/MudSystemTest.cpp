/*
 * Drives the mud with hand-fed wheel contacts and watches its vertices, its collider and its count
 * of mesh rebuilds. Frame queues contacts through ApplyMudEdit and then steps once, so heights are
 * read after the edit has been applied. The timing tests rely on the harness's fixed frame length.
 */
#include "terrain/MudSystem.h"

#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Layers.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace
{
/// A 4 m square of mud on the "Mud" layer, one vertex every 0.5 m, its centre vertex at the world origin.
class MudSystemTest : public ::testing::Test
{
  protected:
    MudSystemTest()
    {
        // The layer gets its name before the mask in SurfaceBelow looks it up by that name.
        Layers::SetName(9, "Mud");
        h.NewScene("Mapa");
        h.scene()->OpenBatch();
        GameObject* patch = GameObject::Create("MudPatch");
        patch->layer = 9;
        patch->tag = "Mud";
        // Eight cells over 4 m give the 0.5 m spacing that At relies on.
        patch->AddComponent<MeshFilter>()->SetMesh(MeshPrimitives::Plane({4, 4}, 8));
        renderer = patch->AddComponent<MeshRenderer>();
        patch->AddComponent<MeshCollider>();
        mud = patch->AddComponent<MudSystem>();
        mud->mudActual = renderer;
        h.scene()->CloseBatch();
        h.Step(1);
    }
    /// Index of the vertex at a local point of the plane.
    std::size_t At(float x, float z) const
    {
        // The search uses the original vertices, whose index stays valid while the current heights
        // change. A point off the grid is reported as a failure and falls back to index 0.
        const auto& v = mud->originalVertices();
        for (std::size_t i = 0; i < v.size(); ++i)
            if (std::fabs(v[i].x - x) < 1e-4f && std::fabs(v[i].z - z) < 1e-4f)
                return i;
        ADD_FAILURE() << "no vertex at " << x << ", " << z;
        return 0;
    }
    float Height(float x, float z) const { return mud->vertices()[At(x, z)].y; }
    /// One frame with the given wheel contacts handed in.
    void Frame(std::initializer_list<Vector3> contacts)
    {
        for (const Vector3& p : contacts)
            mud->ApplyMudEdit(p);
        h.Step(1);
    }
    float SurfaceBelow(const Vector3& p)
    {
        RayHit hit;
        // -99 stands for no mud within 10 m below, a height no test expects.
        return Physics::Raycast(p, Vector3::down(), hit, 10.0f, LayerMask::GetMask({"Mud"})) ? hit.point.y : -99.0f;
    }

    engine::testing::Harness h; // 60 frames a second
    MeshRenderer* renderer = nullptr;
    MudSystem* mud = nullptr;
};

TEST_F(MudSystemTest, VerticesMoveByTheFalloffOfTheirDistance)
{
    // The push fades linearly to nothing at 1 m: the rise is dt * (1 - distance), so at 60 frames
    // a second the centre gains about 0.0167 m and a vertex 0.5 m away half of that.
    const float dt = h.frameSeconds();
    Frame({{0, 1, 0}});
    struct Case
    {
        float x, z, rise;
    } cases[] = {{0, 0, dt}, {0.5f, 0, dt * 0.5f}, {0, -0.5f, dt * 0.5f}, {1.0f, 0, 0.0f}, {1.5f, 0, 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(Height(c.x, c.z), c.rise, 1e-6f) << "vertex at " << c.x << ", " << c.z;
    mud->direction = -1.0f;
    Frame({{0, 1, 0}});
    EXPECT_NEAR(Height(0, 0), 0.0f, 1e-6f) << "pressed back down as much";
}

TEST_F(MudSystemTest, TwoWheelsOnOneVertexMoveItTwiceWithOneRebuildAFrame)
{
    const int before = mud->rebuilds();
    Frame({{0, 1, 0}, {0, 1, 0}, {1.5f, 1, 1.5f}, {-1.5f, 1, 1.5f}});
    // The second push measures from the once-raised vertex, so it moves it by a hair less.
    const float dt = h.frameSeconds();
    // The second push adds dt * (1 - dt), for a total of 2 * dt - dt * dt. The tolerance is just
    // that missing square, about 0.00028.
    EXPECT_NEAR(Height(0, 0), 2.0f * dt, dt * dt + 1e-6f);
    EXPECT_EQ(mud->rebuilds(), before + 1);
    h.Step(3);
    EXPECT_EQ(mud->rebuilds(), before + 1) << "no contacts, no rebuild";
}

TEST_F(MudSystemTest, AVertexReturnsTenSecondsAfterItsLastPushAndTheColliderFollows)
{
    // Sixty frames of one sixtieth of a second, each at full strength on the centre vertex, add up
    // to 1 m.
    for (int i = 0; i < 60; ++i)
        Frame({{0, 1, 0}});
    const float raised = Height(0, 0);
    EXPECT_NEAR(raised, 1.0f, 1e-3f) << "a second under a wheel at 1 m/s";
    h.Step(1);
    EXPECT_NEAR(SurfaceBelow({0, 5, 0}), raised, 1e-3f) << "the collider was rebuilt with the mesh";

    // About 10.5 s have now passed since the first push but only 9.5 s since the last, so a timer
    // that later pushes did not restart would already have fired.
    h.StepSeconds(9.5f); // 10 s after the first push, not after the last
    EXPECT_NEAR(Height(0, 0), raised, 1e-6f);
    h.StepSeconds(0.6f);
    // Exact equality holds because the vertex gets its original height back instead of having the
    // pushes subtracted.
    EXPECT_EQ(Height(0, 0), 0.0f) << "back where the map's author left it, at once";
    EXPECT_EQ(Height(0.5f, 0), 0.0f);
    EXPECT_EQ(mud->pendingRestores(), 0u);
    h.Step(1);
    EXPECT_NEAR(SurfaceBelow({0, 5, 0}), 0.0f, 1e-4f);
}

TEST_F(MudSystemTest, APointWithNoMudBelowChangesNothing)
{
    // The first contact is outside the patch, which ends 2 m from the origin. The second is under
    // the surface, so looking down from it finds nothing.
    Frame({{20, 1, 20}, {0, -1, 0}});
    EXPECT_EQ(Height(0, 0), 0.0f);
    EXPECT_EQ(mud->pendingRestores(), 0u);
}
} // namespace
