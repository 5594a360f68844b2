/*
 * Tests what rays, sphere casts and overlaps find, and how soon they notice a collider that was
 * moved, resized or reshaped. The tests place colliders at known spots and compare hits with
 * positions worked out by hand. Several query straight after building the scene, with no step
 * between; those that edit a collider afterwards first run steps or call SyncTransforms. The
 * trigger switch on Physics is shared by the whole program, so the test that flips it puts it
 * back.
 */
#include <algorithm>
#include <cmath>
#include <memory>

#include "PhysicsFixture.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"

namespace physics_test
{
class PhysicsTest : public PhysicsFixture
{
  protected:
    /// A 10 x 10 quad at the object's origin, u along x and v along z.
    MeshCollider* Quad(const Vector3& position, const Quaternion& rotation)
    {
        GameObject* g = GameObject::Create("Quad");
        g->transform()->SetPositionAndRotation(position, rotation);
        auto mesh = std::make_shared<CollisionMesh>();
        mesh->vertices = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
        // Here u = x / 10 and v = z / 10, so an expected texture coordinate can be read straight
        // off a local point.
        mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // The diagonal from corner 0 to corner 2 splits the quad: triangle 0 covers x > z and
        // triangle 1 covers z > x.
        mesh->triangles = {0, 2, 1, 0, 3, 2};
        auto* mc = g->AddComponent<MeshCollider>();
        mc->SetSharedMesh(mesh);
        return mc;
    }
};

TEST_F(PhysicsTest, RayReportsTheTextureCoordinateOfAMeshHit)
{
    Quaternion turn = Quaternion::Euler(0, 90, 0);
    MeshCollider* quad = Quad({100, 2, 50}, turn);
    // Local point (2.5, 0, 7.5) in the turned frame.
    Vector3 target = quad->transform()->TransformPoint({2.5f, 0, 7.5f});
    RayHit hit;
    // Local (2.5, 0, 7.5) gives uv (0.25, 0.75) and, as z > x, triangle 1. Because the quad is
    // turned, a coordinate taken along world axes would come out wrong.
    ASSERT_TRUE(Physics::Raycast(target + Vector3(0, 5, 0), Vector3::down(), hit, 10.0f));
    EXPECT_EQ(hit.collider, quad);
    EXPECT_NEAR(hit.textureCoord.x, 0.25f, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.y, 0.75f, 1e-4f);
    EXPECT_EQ(hit.triangleIndex, 1);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y * hit.normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(hit.transform, quad->transform());
}

TEST_F(PhysicsTest, MeshColliderFollowsVerticesMovedInPlace)
{
    // Many statics, so the edit must not wait for the collider's turn in the slice of statics checked a step.
    for (int i = 0; i < 300; ++i)
        StaticBox("Post", {-50.0f - static_cast<float>(i), 0, -50}, {0.5f, 0.5f, 0.5f});
    struct Case
    {
        float scale;  // of the quad's object
        float height; // every vertex moved to it, beyond the tree's first bounds and back
    };
    for (const Case& c : {Case{1, 3}, Case{1, -5}, Case{2, 3}, Case{2, -5}, Case{1, 0.25f}})
    {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale << ", height " << c.height);
        MeshCollider* quad = Quad({0, 0, 0}, Quaternion::identity());
        quad->transform()->SetLocalScale(Vector3(c.scale, c.scale, c.scale));
        Steps(1);
        RayHit hit;
        ASSERT_TRUE(Physics::Raycast({5, 20, 5}, Vector3::down(), hit, 40.0f));
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
        for (Vector3& v : quad->sharedMesh()->vertices)
            v.y = c.height;
        // The vertices change inside the shared mesh while its pointer stays the same, so the
        // collider has to be told.
        quad->MarkVerticesMoved();
        Steps(1);
        // A slanted ray ending just past the surface: it misses the old bounds.
        const Vector3 target(5 * c.scale, c.height * c.scale, 5 * c.scale), from = target + Vector3(-5, 5, 0);
        // For scale 2 and height 3 the ray runs from (5, 11, 10) towards (10, 6, 10) and ends
        // about 0.35 m below the surface, still far above the old plane at y = 0.
        ASSERT_TRUE(Physics::Raycast(from, (target - from).normalized(), hit, Vector3::Distance(from, target) + 0.5f));
        EXPECT_EQ(hit.collider, quad);
        EXPECT_NEAR(hit.point.y, c.height * c.scale, 1e-3f);
        // One corner back down: the hit in that corner's triangle follows the slope.
        quad->sharedMesh()->vertices[0].y = 0.0f;
        quad->MarkVerticesMoved();
        Steps(1);
        // Local (0.5, 0.25) lies in triangle 0, whose height goes from 0 at the corner to c.height
        // at x = 10, so the hit is at 0.5 / 10 = 0.05 of it.
        ASSERT_TRUE(Physics::Raycast({0.5f * c.scale, 20, 0.25f * c.scale}, Vector3::down(), hit, 40.0f));
        EXPECT_NEAR(hit.point.y, c.height * c.scale * 0.05f, 1e-2f * std::max(1.0f, std::fabs(c.height)));
        // This quad must be out of the scene before the next case puts another in the same place.
        Destroy(quad->gameObject());
        Steps(1);
    }
}

TEST_F(PhysicsTest, RayReportsTheTextureCoordinateOfATerrainHit)
{
    GameObject* g = GameObject::Create("Terrain");
    g->transform()->SetPosition({-20, 0, -20});
    auto* terrain = g->AddComponent<TerrainCollider>();
    // The ray at x = 0, z = 20 is 20 of 40 m along one side and 40 of 80 m along the other, hence
    // (0.5, 0.5). The sides differ, so swapped axes would show. Heights are in world units: 1.0 is
    // hit at y = 1, not scaled by the 10.
    terrain->SetHeights(5, {40, 10, 80}, std::vector<float>(25, 1.0f));
    RayHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 20}, Vector3::down(), hit, 20.0f));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.textureCoord.x, 0.5f, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.y, 0.5f, 1e-4f);
}

TEST_F(PhysicsTest, LayerMaskAndTriggerRuleFilterHits)
{
    // Along +z: a trigger at 3 m (layer 8), a solid box at 6 m (layer 0), a solid box on "Ignore Raycast" at 9 m.
    BoxCollider* trigger = StaticBox("Trigger", {0, 0, 3}, {1, 1, 1});
    trigger->isTrigger = true;
    trigger->gameObject()->layer = 8;
    BoxCollider* solid = StaticBox("Solid", {0, 0, 6}, {1, 1, 1});
    BoxCollider* ignored = StaticBox("Ignored", {0, 0, 9}, {1, 1, 1});
    ignored->gameObject()->layer = 2;
    struct Case
    {
        unsigned int mask;
        QueryTriggerInteraction triggers;
        Collider* expected;
    };
    // A collider has to pass both the layer mask and the trigger rule. Layer 0 alone skips the
    // nearer trigger even with Collide, and layer 8 alone with Ignore leaves nothing to hit.
    const Case cases[] = {
        {Physics::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, trigger},
        {Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Collide, trigger},
        {Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore, solid},
        {1u << 0, QueryTriggerInteraction::Collide, solid},
        {1u << 8, QueryTriggerInteraction::Ignore, nullptr},
        {1u << 2, QueryTriggerInteraction::UseGlobal, ignored},
        {0u, QueryTriggerInteraction::Collide, nullptr},
    };
    for (const Case& c : cases)
    {
        RayHit hit;
        bool found = Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 20.0f, LayerMask(c.mask), c.triggers);
        EXPECT_EQ(found ? hit.collider : nullptr, c.expected) << "mask " << c.mask;
    }
    // The global switch decides for UseGlobal.
    Physics::queriesHitTriggers = false;
    RayHit hit;
    // EXPECT and not ASSERT: a failure here must not return before the shared switch is put back.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 20.0f));
    Physics::queriesHitTriggers = true;
    EXPECT_EQ(hit.collider, solid);
}

TEST_F(PhysicsTest, RayStartingInsideAColliderDoesNotHitIt)
{
    BoxCollider* around = StaticBox("Around", {0, 0, 0}, {2, 2, 2});
    BoxCollider* above = StaticBox("Above", {0, 5, 0}, {2, 2, 2});
    RayHit hit;
    // Around spans y from -1 to 1 and Above from 4 to 6, so the first surface that counts is 4 m
    // up.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::up(), hit, 20.0f));
    EXPECT_EQ(hit.collider, above);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    // From y = -5 the ray starts outside both boxes, so both are reported, and the nearest must
    // come first.
    auto all = Physics::RaycastAll({0, -5, 0}, Vector3::up(), 20.0f);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, around);
    EXPECT_EQ(all[1].collider, above);
}

TEST_F(PhysicsTest, RayHitOnABodyReportsTheBodyAndItsTransform)
{
    Rigidbody* rb = DynamicBox("Crate", {0, 0, 5}, {1, 1, 1});
    RayHit hit;
    // No step has run, so the crate has not begun to fall; its near face is at 5 - 0.5 = 4.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 20.0f));
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.transform, rb->transform());
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
}

TEST_F(PhysicsTest, SphereCastAndOverlapFindColliders)
{
    BoxCollider* wall = StaticBox("Wall", {0, 0, 10}, {4, 4, 1});
    auto* ball = GameObject::Create("Ball")->AddComponent<SphereCollider>();
    ball->transform()->SetPosition({30, 0, 0});
    ball->isTrigger = true;

    RayHit hit;
    // The distance is how far the sphere's centre travels: the wall's face at 9.5 less the radius
    // of 0.5 gives 9.
    ASSERT_TRUE(Physics::SphereCast({1.5f, 0, 0}, 0.5f, Vector3::forward(), hit, 20.0f));
    EXPECT_EQ(hit.collider, wall);
    EXPECT_NEAR(hit.distance, 9.0f, 0.05f);

    EXPECT_EQ(Physics::OverlapSphere({30, 0, 0.9f}, 0.5f).size(), 1u);
    EXPECT_TRUE(
        Physics::OverlapSphere({30, 0, 0.9f}, 0.5f, LayerMask::Everything(), QueryTriggerInteraction::Ignore).empty());
    // The second argument holds half extents: the box reaches z = 8 + 2 = 10, past the wall's face
    // at 9.5. Read as a full depth, 2 would stop at 9 and miss.
    auto boxed = Physics::OverlapBox({0, 0, 8}, {3, 3, 2});
    ASSERT_EQ(boxed.size(), 1u);
    EXPECT_EQ(boxed[0], wall);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1.0f).empty());
}

TEST_F(PhysicsTest, StaticCollidersFollowMovesAtOnceAndTheirFieldChangesSoon)
{
    // More static colliders than one sync re-reads.
    std::vector<BoxCollider*> posts;
    for (int i = 0; i < 400; ++i)
        posts.push_back(StaticBox("Post", {2.0f * static_cast<float>(i), 0.5f, 50}, {0.5f, 1, 0.5f}));
    Transform* yard = GameObject::Create("Yard")->transform();
    BoxCollider* gate = StaticBox("Gate", {0, 0.5f, 0}, {1, 1, 1});
    gate->transform()->SetParent(yard);
    Steps(1);
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), 10.0f));

    // Moved with its parent: the next step sees it at its new place, and an object dropped there lands on it.
    yard->SetPosition({10, 0, 0});
    Steps(1);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down(), 10.0f));
    RayHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 5, 0}, Vector3::down(), hit, 10.0f));
    EXPECT_EQ(hit.collider, gate);
    // The gate's top is at y = 1, so a crate 0.5 m high comes to rest with its centre at 1.25.
    Rigidbody* crate = DynamicBox("Crate", {10, 2, 0}, {0.5f, 0.5f, 0.5f});
    Seconds(2.0f);
    EXPECT_NEAR(crate->transform()->position().y, 1.25f, 0.05f);

    // A new size: at once after SyncTransforms, and within a second without it.
    posts[7]->size = {0.5f, 1, 6};
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::Raycast({14, 5, 52.5f}, Vector3::down(), 10.0f));
    // No sync call this time: the regular re-reading of statics has to find the new size by
    // itself.
    posts[300]->size = {0.5f, 1, 6};
    Seconds(1.0f);
    EXPECT_TRUE(Physics::Raycast({600, 5, 52.5f}, Vector3::down(), 10.0f));
}
} // namespace physics_test
