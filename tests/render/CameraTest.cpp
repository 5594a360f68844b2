/*
 * Checks camera selection, screen projection, culling and batching, and renderer bounds in small
 * scenes built from scratch. Each test starts its own harness with a new scene, and two helpers
 * fill it with cameras and boxes. The culling and draw tests then step a frame and read the render
 * module's statistics, which describe the last frame only. The others query the camera or the
 * renderer directly, without stepping.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Screen.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace
{
Camera* MakeCamera(const char* name, const char* tag, Vector3 pos)
{
    GameObject* g = GameObject::Create(name);
    g->tag = tag;
    g->transform()->SetPosition(pos);
    return g->AddComponent<Camera>();
}
// The mesh and material come in as shared pointers so that several boxes can use the same pair,
// which is what lets them batch.
MeshRenderer* MakeBox(const char* name, Vector3 pos, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat)
{
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(pos);
    g->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    auto* r = g->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(mat));
    return r;
}
} // namespace

TEST(Camera, MainIsTheTaggedEnabledCameraElseTheFirstEnabled)
{
    engine::testing::Harness h;
    h.NewScene();
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera("First", "Untagged", {});
    Camera* tagged = MakeCamera("Tagged", "MainCamera", {});
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    // The component itself stays enabled here, so this shows that a camera on an inactive object
    // is passed over too. With the tagged one disabled, no candidate is left.
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    tagged->SetEnabled(true);
    EXPECT_EQ(Camera::main(), tagged);
}

TEST(Camera, ScreenPointsAndRaysAgree)
{
    engine::testing::Harness h;
    h.NewScene();
    // Set before any conversion, because screen points are in pixels: the centre of 800 by 600 is
    // (400, 300).
    Screen::width = 800;
    Screen::height = 600;
    Camera* cam = MakeCamera("Cam", "MainCamera", {0, 2, -10});
    Vector3 centre = cam->WorldToScreenPoint({0, 2, 0});
    EXPECT_NEAR(centre.x, 400.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 300.0f, 1e-3f);
    // The z of a screen point is the distance along the view direction: from -10 to 0 is 10.
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    // Right and up in the world are right and up on the screen (origin lower left).
    Vector3 rightUp = cam->WorldToScreenPoint({1, 3, 0});
    EXPECT_GT(rightUp.x, 400.0f);
    EXPECT_GT(rightUp.y, 300.0f);
    Ray ray = cam->ScreenPointToRay(rightUp);
    // Follows the ray to the plane z = 0, where the original point lies. With an origin z of -9
    // and a direction z of 0.9, the distance is 10.
    Vector3 hit = ray.GetPoint(-ray.origin.z / ray.direction.z);
    EXPECT_NEAR(hit.x, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.y, 3.0f, 1e-3f);
    Ray mid = cam->ViewportPointToRay({0.5f, 0.5f, 0});
    EXPECT_NEAR(mid.direction.z, 1.0f, 1e-5f);
}

TEST(RenderModule, HeadlessCullsByBoundsAndLayerAndBatchesSharedMeshes)
{
    engine::testing::Harness h;
    h.NewScene();
    auto* render = h.runtime().GetModule<RenderModule>();
    ASSERT_NE(render, nullptr);
    EXPECT_FALSE(render->hasGpu());
    Camera* cam = MakeCamera("Cam", "MainCamera", {0, 0, -10});
    // Only layer 0 is drawn, so the box put on layer 5 is filtered out by the mask although it
    // stands in full view.
    cam->cullingMask = LayerMask(1u << 0);
    auto box = MeshPrimitives::Box({1, 1, 1});
    auto mat = std::make_shared<Material>();
    MakeBox("InFront", {0, 0, 0}, box, mat);
    MakeBox("InFront2", {1, 0, 0}, box, mat);
    MakeBox("Behind", {0, 0, -30}, box, mat);
    MakeBox("FarAway", {0, 0, 5000}, box, mat);
    MakeBox("OtherLayer", {0, 0, 0}, box, mat)->gameObject()->layer = 5;
    MakeBox("OtherMaterial", {-1, 0, 0}, box, std::make_shared<Material>());
    h.Step();
    const RenderStats& s = render->lastFrameStats();
    EXPECT_EQ(s.cameras, 1);
    // Visible are InFront, InFront2 and OtherMaterial. Behind and FarAway count as culled, while
    // OtherLayer is in neither number.
    EXPECT_EQ(s.renderersVisible, 3);
    EXPECT_EQ(s.renderersCulled, 2);
    // The first two boxes share mesh and material and form one batch; the third has its own
    // material and needs another. Each box has 6 faces of 2 triangles, so 12.
    EXPECT_EQ(s.batches, 2);
    EXPECT_EQ(s.instances, 3);
    EXPECT_EQ(s.triangles, 3 * 12);
}

TEST(Graphics, InstancedDrawsAreCountedForOneFrameAndBufferDrawsCulledByBounds)
{
    engine::testing::Harness h;
    h.NewScene();
    auto* render = h.runtime().GetModule<RenderModule>();
    MakeCamera("Cam", "MainCamera", {0, 0, -10});
    auto box = MeshPrimitives::Box({1, 1, 1});
    auto mat = std::make_shared<Material>();
    std::vector<Matrix4x4> m(250, Matrix4x4::identity());
    Graphics::DrawMeshInstanced(box, 0, mat, m);
    auto buffer = std::make_shared<InstanceBuffer>();
    buffer->positionScale.assign(40, Vector4(0, 0, 0, 1));
    Graphics::DrawMeshInstancedProcedural(box, 0, mat, Bounds({0, 0, 0}, {10, 10, 10}), buffer);
    // The same buffer as above, with its instances at the origin: the bounds passed in decide the
    // culling, not the positions in the buffer.
    Graphics::DrawMeshInstancedProcedural(box, 0, mat, Bounds({0, 0, -500}, {1, 1, 1}), buffer); // behind
    h.Step();
    // 250 from the matrix list plus 40 from the buffer draw in view, one batch each. The 40 behind
    // the camera are not counted.
    EXPECT_EQ(render->lastFrameStats().instances, 290);
    EXPECT_EQ(render->lastFrameStats().batches, 2);
    // No draw is issued again before this step, so the count falls to 0: a request lasts one
    // frame.
    h.Step();
    EXPECT_EQ(render->lastFrameStats().instances, 0);
}

TEST(Renderer, WorldBoundsFollowTheTransform)
{
    engine::testing::Harness h;
    h.NewScene();
    auto* r = MakeBox("Box", {0, 0, 0}, MeshPrimitives::Box({2, 1, 4}), std::make_shared<Material>());
    EXPECT_NEAR(r->bounds().size().z, 4.0f, 1e-4f);
    r->transform()->SetPositionAndRotation({5, 0, 0}, Quaternion::Euler(0, 90, 0));
    // A quarter turn about y swaps the box's width and depth, so 2 by 4 becomes 4 by 2 in world
    // axes.
    Bounds b = r->bounds();
    EXPECT_NEAR(b.center.x, 5.0f, 1e-4f);
    EXPECT_NEAR(b.size().x, 4.0f, 1e-4f);
    EXPECT_NEAR(b.size().z, 2.0f, 1e-4f);
}
