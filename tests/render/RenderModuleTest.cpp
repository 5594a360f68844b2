#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Shader.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace
{
// A real GL context on the offscreen driver: no X server needed. No context is a failure, not a skip.
engine::testing::HarnessOptions Gpu()
{
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::testing::HarnessOptions o;
    o.headless = false;
    return o;
}
} // namespace

TEST(RenderModule, DrawsAHundredThousandInstancesInOneFrame)
{
    Screen::width = 320;
    Screen::height = 240;
    engine::testing::Harness h(Gpu());
    auto* render = h.runtime().GetModule<RenderModule>();
    ASSERT_TRUE(render && render->hasGpu()) << "no OpenGL context on SDL_VIDEODRIVER=offscreen";
    h.NewScene();
    GameObject* camObj = GameObject::Create("Cam");
    camObj->tag = "MainCamera";
    camObj->transform()->SetPosition({0, 40, -20});
    camObj->transform()->LookAt({0, 0, 40});
    auto* cam = camObj->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();

    auto plant = MeshPrimitives::Box({0.2f, 0.6f, 0.2f});
    auto mat = std::make_shared<Material>(Shader::kUnlit);
    mat->SetColor(Color::green());
    std::vector<Matrix4x4> matrices;
    for (int i = 0; i < 100000; ++i)
        matrices.push_back(Matrix4x4::Translate({(i % 316) * 0.5f - 79.0f, 0, (i / 316) * 0.5f}));
    Graphics::DrawMeshInstanced(plant, 0, mat, matrices);
    h.Step();
    EXPECT_EQ(render->lastFrameStats().instances, 100000);
    auto frame = render->ReadFrame();
    ASSERT_TRUE(frame);
    int green = 0;
    for (const Rgba8& p : frame->GetPixels32())
        green += p.g > 200 && p.r < 50;
    EXPECT_GT(green, frame->width() * frame->height() / 4) << "the instances were not drawn";
}

TEST(RenderModule, HeadlessScreenshotFailsLoudly)
{
    engine::testing::Harness h;
    auto* render = h.runtime().GetModule<RenderModule>();
    ASSERT_NE(render, nullptr);
    EXPECT_FALSE(render->SaveScreenshot(h.dataDir() + "/none.png"));
    EXPECT_TRUE(h.LogContains("no frame was drawn"));
}
