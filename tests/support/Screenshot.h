#pragma once
// Pictures for the tests that look at a drawn frame: a harness that draws offscreen, a saved and re-read
// screenshot, and the colour around a point of it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Screen.h"
#include "engine/testing/Harness.h"

namespace testsupport
{
/// Options of a harness that draws into an offscreen 960 x 720 window.
inline engine::testing::HarnessOptions DrawingHarness()
{
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::Screen::width = 960;
    engine::Screen::height = 720;
    engine::testing::HarnessOptions o;
    o.headless = false;
    return o;
}

/// Saves the last frame as `name` in the harness's data folder (and in LAVOURA_SCREENSHOT_DIR when set) and
/// reads it back.
inline bool Photograph(engine::testing::Harness& h, engine::RenderModule& render, const std::string& name,
                       engine::Texture2D& out)
{
    const std::string file = h.dataDir() + "/" + name;
    if (!render.SaveScreenshot(file))
        return false;
    if (const char* keep = std::getenv("LAVOURA_SCREENSHOT_DIR"))
        std::filesystem::copy_file(file, std::string(keep) + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return out.LoadImage(png);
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
