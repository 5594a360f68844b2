#pragma once
// Pictures for the tests that look at a drawn frame: a harness that draws offscreen, a saved and re-read
// screenshot, and the colour around a point of it.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/FarmManager.h"
#include "crops/GrassManager.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"
#include "engine/testing/Harness.h"

namespace testsupport
{
/// Options of a harness that draws into an offscreen 960 x 720 window.
inline engine::testing::HarnessOptions DrawingHarness() { return engine::testing::HarnessOptions::Gpu(960, 720); }

/// Saves the last frame as `name` in the harness's data folder (and in LAVOURA_KEEP_SHOTS when set) and reads
/// the saved file back, so the picture tested is the one a person looks at.
inline bool Photograph(engine::testing::Harness& h, const std::string& name, engine::Texture2D& out)
{
    if (!h.Screenshot(name))
        return false;
    std::ifstream in(h.dataDir() + "/" + name, std::ios::binary);
    std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return out.LoadImage(png);
}

/// Opens the default map in a drawing harness and waits for its first save: false (with a failure) when there
/// is no GPU or the map does not open.
inline bool OpenDefaultMapToPhotograph(engine::testing::Harness& h)
{
    auto* render = h.runtime().GetModule<engine::RenderModule>();
    if (!render || !render->hasGpu())
    {
        ADD_FAILURE() << "no OpenGL context on SDL_VIDEODRIVER=offscreen";
        return false;
    }
    if (!h.LoadScene("Duver Odov"))
    {
        ADD_FAILURE() << "the default map did not open";
        return false;
    }
    h.Step();
    FarmManager* farm = FarmManager::instance.get();
    return farm && h.StepUntil([farm] { return !farm->isSaving; }) >= 0;
}

/// Opens the default map to photograph its fields: the main camera draws nothing until the picture (the
/// frames before it cost only their game logic) and the crop store has loaded. The camera, or null.
inline engine::Camera* OpenFieldsToPhotograph(engine::testing::Harness& h)
{
    if (!OpenDefaultMapToPhotograph(h))
        return nullptr;
    engine::Camera* cam = engine::Camera::main();
    if (!cam)
        return nullptr;
    cam->SetEnabled(false);
    GrassManager* crops = GrassManager::Instance.get();
    if (h.StepUntil([&] { return crops && !crops->loading() && crops->cultureCount() > 0; }) < 0)
        return nullptr;
    return cam;
}

/// The mean colour of the square of side 2 * half + 1 around a screen point (row 0 at the bottom).
inline engine::Color MeanAround(const engine::Texture& t, engine::Vector3 screen, int half = 3)
{
    engine::Color sum(0, 0, 0, 0);
    int n = 0;
    for (int dy = -half; dy <= half; ++dy)
        for (int dx = -half; dx <= half; ++dx)
        {
            sum = sum + t.GetPixel(static_cast<int>(screen.x) + dx, static_cast<int>(screen.y) + dy);
            ++n;
        }
    return sum * (1.0f / static_cast<float>(n));
}
} // namespace testsupport
