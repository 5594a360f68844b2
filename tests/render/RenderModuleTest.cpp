/*
 * Drives the render module through whole frames and judges it by its statistics, its log and the
 * pixels read back. Tests that look at pixels build their harness from Gpu() and require a GL
 * context; the others run headless, where draw lists and statistics can still be checked. The
 * lighting tests share the SunlitGround scene or its Shape helper, and compare two frames that
 * differ in one setting, so no absolute brightness has to be known. A scene must exist before the
 * helpers create objects in it, and a step must run before a frame is read.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/ShadowVolume.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace
{
// A real GL context on the offscreen driver: no X server needed. No context is a failure, not a skip.
engine::testing::HarnessOptions Gpu()
{
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The zero passed to setenv keeps a driver that the environment already names.
    engine::testing::HarnessOptions o;
    o.headless = false;
    return o;
}

// The scene's main camera at a pose, clearing to a solid colour.
Camera* AddMainCamera(const Vector3& at, const Quaternion& rotation)
{
    GameObject* camObj = GameObject::Create("Cam");
    camObj->tag = "MainCamera";
    camObj->transform()->SetPositionAndRotation(at, rotation);
    auto* cam = camObj->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    return cam;
}
} // namespace

TEST(RenderModule, DrawsAHundredThousandInstancesInOneFrame)
{
    // The size is set before the harness is built, so that the runtime starts with it.
    Screen::width = 320;
    Screen::height = 240;
    engine::testing::Harness h(Gpu());
    auto* render = h.runtime().GetModule<RenderModule>();
    ASSERT_TRUE(render && render->hasGpu()) << "no OpenGL context on SDL_VIDEODRIVER=offscreen";
    h.NewScene();
    Camera* cam = AddMainCamera({0, 40, -20}, Quaternion::identity());
    cam->transform()->LookAt({0, 0, 40});
    cam->backgroundColor = Color::black();

    auto plant = MeshPrimitives::Box({0.2f, 0.6f, 0.2f});
    // Unlit, so no lamp is needed and the green reaches the screen at a brightness the pixel count
    // below can rely on.
    auto mat = std::make_shared<Material>(Shader::kUnlit);
    mat->SetColor(Color::green());
    // Rows of 316 spaced 0.5 apart: x runs from -79 to 78.5, and the last instance, 99999, falls
    // in row 316 at z = 158.
    std::vector<Matrix4x4> matrices;
    for (int i = 0; i < 100000; ++i)
        matrices.push_back(Matrix4x4::Translate({(i % 316) * 0.5f - 79.0f, 0, (i / 316) * 0.5f}));
    // Queued before the step, because it is the next frame that draws it.
    Graphics::DrawMeshInstanced(plant, 0, mat, matrices);
    h.Step();
    // Expects the full number, so neither a batch limit nor culling may drop instances unnoticed.
    EXPECT_EQ(render->lastFrameStats().instances, 100000);
    auto frame = render->ReadFrame();
    ASSERT_TRUE(frame);
    int green = 0;
    for (const Rgba8& p : frame->GetPixels32())
        green += p.g > 200 && p.r < 50;
    // The threshold is a quarter of the picture: 19200 pixels at 320 by 240.
    EXPECT_GT(green, frame->width() * frame->height() / 4) << "the instances were not drawn";
}

TEST(RenderModule, HeadlessScreenshotFailsLoudly)
{
    engine::testing::Harness h;
    auto* render = h.runtime().GetModule<RenderModule>();
    ASSERT_NE(render, nullptr);
    // The default harness draws no picture, so the save must return false and say why in the log,
    // not leave the caller believing a file was written.
    EXPECT_FALSE(render->SaveScreenshot(h.dataDir() + "/none.png"));
    EXPECT_TRUE(h.LogContains("no frame was drawn"));
}

namespace
{
// Mean brightness of the picture's rows y0..y1 (row 0 at the bottom).
float MeanLight(const Texture& t, int y0, int y1)
{
    double sum = 0;
    // Counts the samples actually taken. Every second column is read, so 60 rows of a picture 320
    // wide give 160 * 60 = 9600. The range must hold at least one row, or the mean would divide by
    // zero.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < t.width(); x += 2, ++n)
        {
            Color c = t.GetPixel(x, y);
            // The Rec. 709 luminance weights: they add up to 1, so white gives 1 and green counts
            // the most.
            sum += 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
        }
    return static_cast<float>(sum / n);
}

// A lit ground, a camera looking down at it and a sun shining forward over the camera's shoulder.
struct SunlitGround
{
    Camera* camera = nullptr;
    Light* sun = nullptr;
    GameObject* caster = nullptr;

    // Building this creates the objects in the current scene, so NewScene has to come first.
    SunlitGround()
    {
        camera = AddMainCamera({0, 3, 0}, Quaternion::Euler(35, 0, 0));
        GameObject* sunObj = GameObject::Create("Sun");
        // At 40 degrees the top of the wall, 12 high, throws its shadow about 12 / tan 40 = 14
        // units forward, from z = -8 to about z = 6, in front of the camera at z = 0.
        sunObj->transform()->SetRotation(Quaternion::Euler(40, 0, 0));
        sun = sunObj->AddComponent<Light>();
        sun->shadows = LightShadows::Hard;
        // Full strength makes the difference between the shaded and the open frame as large as it
        // can be.
        sun->shadowStrength = 1.0f;
        auto lit = std::make_shared<Material>(Shader::kStandard);
        Shape("Ground", MeshPrimitives::Plane({200, 200}), {0, 0, 0}, lit);
        // Behind the camera: out of its view, but its shadow falls into it.
        caster = Shape("Wall", MeshPrimitives::Box({8, 12, 1}), {0, 6, -8}, lit);
    }
    // Static, so a test can place a single object without the sun, wall and ground of the full
    // scene.
    static GameObject* Shape(const std::string& name, std::shared_ptr<Mesh> mesh, const Vector3& at,
                             std::shared_ptr<Material> material)
    {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        // The filter holds the mesh and the renderer holds the material; an object needs both to
        // be drawn.
        go->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
        return go;
    }
};

bool HasMesh(const DrawList& list, const Mesh* mesh)
{
    // Only the first `used` batches belong to the current build, so the loop stops there and not
    // at the end of the container. Meshes are matched by address, not by shape.
    for (std::size_t i = 0; i < list.used; ++i)
        if (list.batches[i].mesh == mesh)
            return true;
    return false;
}
} // namespace

TEST(RenderModule, ShadowCastersComeFromTheLightsVolumeNotTheCamerasView)
{
    engine::testing::Harness h;
    h.NewScene();
    SunlitGround scene;
    const Mesh* wall = scene.caster->GetComponent<MeshFilter>()->sharedMesh.get();
    // The thickness of 1.5 instead of 1 gives this object a mesh of its own, so HasMesh can tell
    // it from the wall.
    GameObject* far = SunlitGround::Shape("Far", MeshPrimitives::Box({8, 12, 1.5f}), {0, 6, -900},
                                          scene.caster->GetComponent<MeshRenderer>()->sharedMaterial());
    const Mesh* farMesh = far->GetComponent<MeshFilter>()->sharedMesh.get();
    h.Step();

    FrameBuilder builder;
    DrawList view, casters;
    // Culls against the camera's view, whereas the second build below culls against the sun's
    // volume; the wall must be missing from one and present in the other.
    builder.Build(*scene.camera, Renderer::All(), {}, view);
    EXPECT_FALSE(HasMesh(view, wall)) << "the wall is behind the camera";
    ASSERT_TRUE(ShadowVolume::Casts(scene.sun));
    ShadowVolume volume = ShadowVolume::For(*scene.camera, *scene.sun, QualitySettings::shadowDistance,
                                            QualitySettings::shadowResolution);
    builder.Build(volume.viewProjection, volume.eye, ~0u, Renderer::All(), {}, casters);
    EXPECT_TRUE(HasMesh(casters, wall)) << "the wall stands in the sun's box over the view";
    EXPECT_FALSE(HasMesh(casters, farMesh)) << "far outside the box";

    auto* render = h.runtime().GetModule<RenderModule>();
    ASSERT_NE(render, nullptr);
    // Ties the lists built by hand to the real frame: the module must have counted the same
    // casters in the step above.
    EXPECT_EQ(render->lastFrameStats().shadowCasters, casters.renderersVisible);
}

TEST(RenderModule, AnObjectOutOfViewCastsItsShadowIntoTheView)
{
    Screen::width = 320;
    Screen::height = 240;
    engine::testing::Harness h(Gpu());
    auto* render = h.runtime().GetModule<RenderModule>();
    ASSERT_TRUE(render && render->hasGpu()) << "no OpenGL context on SDL_VIDEODRIVER=offscreen";
    h.NewScene();
    SunlitGround scene;
    h.Step();
    auto shaded = render->ReadFrame();
    // Only the wall changes between the two frames, so a difference in brightness comes from its
    // shadow.
    scene.caster->SetActive(false);
    h.Step();
    auto open = render->ReadFrame();
    ASSERT_TRUE(shaded && open);
    // The bottom 60 rows show the ground nearest the camera, where the shadow falls.
    float inShadow = MeanLight(*shaded, 0, 60), inSun = MeanLight(*open, 0, 60);
    // Compared as a ratio: the shaded strip must be at least a fifth darker.
    EXPECT_LT(inShadow, inSun * 0.8f) << "shadowed " << inShadow << ", open " << inSun;
}

TEST(RenderModule, TheReflectionProbeIntensityReachesTheLitShader)
{
    Screen::width = 320;
    Screen::height = 240;
    engine::testing::Harness h(Gpu());
    auto* render = h.runtime().GetModule<RenderModule>();
    ASSERT_TRUE(render && render->hasGpu()) << "no OpenGL context on SDL_VIDEODRIVER=offscreen";
    h.NewScene();
    AddMainCamera({0, 1, 0}, Quaternion::Euler(12, 0, 0));
    // A dark polished floor seen at a low angle mirrors its surroundings.
    auto polished = std::make_shared<Material>(Shader::kStandard);
    // Nearly black, so the floor's own colour adds little and what it mirrors decides its
    // brightness.
    polished->SetColor({0.05f, 0.05f, 0.05f, 1});
    polished->SetFloat("_Glossiness", 1.0f);
    SunlitGround::Shape("Floor", MeshPrimitives::Plane({400, 400}), {0, 0, 0}, polished);
    // The probe's intensity (the phone's slider) scales what the floor mirrors.
    auto* probe = GameObject::Create("Probe")->AddComponent<ReflectionProbe>();
    // The first frame is drawn without reflection as the baseline; only the intensity changes
    // before the second.
    probe->intensity = 0.0f;
    h.Step();
    auto dull = render->ReadFrame();
    probe->intensity = 1.0f;
    h.Step();
    auto mirrored = render->ReadFrame();
    ASSERT_TRUE(dull && mirrored);
    // The camera tilts down, so rows 60 to 115, just below the middle of 240, show the floor and
    // not the sky.
    float without = MeanLight(*dull, 60, 115), with = MeanLight(*mirrored, 60, 115);
    EXPECT_GT(with, without + 0.04f) << "intensity 0: " << without << ", 1: " << with;
}
