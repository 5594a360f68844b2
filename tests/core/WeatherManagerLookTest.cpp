#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/GameTypes.h"
#include "core/RainEffect.h"
#include "core/WeatherManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/runtime/Screen.h"
#include "engine/testing/Harness.h"
#include "player/PlayerController.h"

using namespace engine;

namespace
{
float Brightness(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Mean brightness of the lower two thirds of the picture (the ground, below the interface's buttons).
float GroundLight(const Texture2D& t)
{
    double sum = 0;
    int n = 0;
    for (int y = 0; y < t.height() * 2 / 3; ++y)
        for (int x = 0; x < t.width(); ++x, ++n)
            sum += Brightness(t.GetPixel(x, y));
    return static_cast<float>(sum / n);
}

// How much bluer than red the pixels are that show clear sky in the dry picture.
void SkyBlue(const Texture2D& dry, const Texture2D& other, float& dryBlue, float& otherBlue)
{
    double a = 0, b = 0;
    int n = 0;
    for (int y = dry.height() / 2; y < dry.height(); ++y)
        for (int x = 0; x < dry.width(); ++x)
        {
            Color c = dry.GetPixel(x, y);
            if (c.b < c.r + 0.15f)
                continue;
            Color o = other.GetPixel(x, y);
            a += c.b - c.r;
            b += o.b - o.r;
            ++n;
        }
    dryBlue = n ? static_cast<float>(a / n) : 0.0f;
    otherBlue = n ? static_cast<float>(b / n) : 0.0f;
}

// Mean brightness change over the road ahead (the lower middle of the picture).
float RoadChange(const Texture2D& a, const Texture2D& b)
{
    double sum = 0;
    int n = 0;
    for (int y = 0; y < a.height() / 3; ++y)
        for (int x = a.width() / 3; x < a.width() * 2 / 3; ++x, ++n)
            sum += std::fabs(Brightness(a.GetPixel(x, y)) - Brightness(b.GetPixel(x, y)));
    return static_cast<float>(sum / n);
}
} // namespace

TEST(WeatherManagerLookTest, NoonOnARainyDayLooksRainyBesideADryNoon)
{
    RegisterGameTypes();
    engine::testing::Harness h(engine::testing::HarnessOptions::Gpu());
    auto* render = h.runtime().GetModule<RenderModule>();
    ASSERT_TRUE(render && render->hasGpu()) << "no OpenGL context on SDL_VIDEODRIVER=offscreen";
    ASSERT_TRUE(h.LoadScene("Duver Odov"));
    h.Step(2);
    WeatherManager* wm = WeatherManager::Instance.get();
    ASSERT_NE(wm, nullptr);
    ASSERT_TRUE(wm->_clouds) << "the map sets its cloud layer";
    ASSERT_TRUE(wm->_terrainMaterial);
    // Standing on the road by the farm lane, looking up the road.
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // The main camera is the farmer's eyes; he stands still while the test aims it.
    if (auto* farmer = FindObjectOfType<PlayerController>())
        farmer->SetEnabled(false);
    cam->transform()->SetPositionAndRotation({-14, 1.8f, 2}, Quaternion::Euler(14, 0, 0));

    auto shoot = [&](int day, float puddles, const std::string& name)
    {
        wm->hour = 12;
        wm->minutes = 0;
        wm->currentDay = day;
        wm->RefreshClock();
        // Puddles gather over minutes of rain; start from where a morning of rain leaves them.
        wm->puddle = puddles * 4.0f;
        wm->_terrainMaterial->SetFloat("_PuddleIntensity", puddles);
        h.Step(12, 0.1f); // long enough for the first drops to fall past the camera
        return h.Screenshot(name);
    };
    auto dry = shoot(0, 0.0f, "noon_dry.png");
    ASSERT_EQ(wm->rainIntensity, 0.0f);
    auto firstDrops = shoot(36, 0.0f, "noon_rain_before_puddles.png");
    auto rainy = shoot(36, 1.0f, "noon_rain.png");
    ASSERT_EQ(wm->rainIntensity, 1.0f);
    auto* drops = wm->rainScript->GetComponent<ParticleSystem>();
    ASSERT_NE(drops, nullptr);
    EXPECT_GT(drops->particleCount(), 200) << "rain falls around the camera";
    ASSERT_TRUE(dry && firstDrops && rainy);

    float dryLight = GroundLight(*dry), rainLight = GroundLight(*rainy);
    EXPECT_LT(rainLight, dryLight * 0.92f) << "dry " << dryLight << ", rain " << rainLight;
    float dryBlue = 0, rainBlue = 0;
    SkyBlue(*dry, *rainy, dryBlue, rainBlue);
    EXPECT_LT(rainBlue, dryBlue - 0.1f) << "an overcast sky is grey: dry " << dryBlue << ", rain " << rainBlue;
    float puddles = RoadChange(*firstDrops, *rainy);
    EXPECT_GT(puddles, 0.08f) << "puddles change the road's look";
}
