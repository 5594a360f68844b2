/*
 * Loads the "Duver Odov" scene and checks that its world manager carries what the clock, lighting
 * and shared services need. Both tests take the same path: register the game types, load the
 * scene, step two frames, then set hour, minutes and day by hand and call RefreshClock so that
 * labels, sun and rain follow the new time. The second test needs the GPU harness, because it
 * compares the light of rendered frames.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/GameTypes.h"
#include "core/HintLabel.h"
#include "core/InputSystemGameProvider_Quorvane.h"
#include "core/UIInputChecker.h"
#include "core/WeatherManager.h"
#include "core/logViewer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/Screen.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace
{
TEST(WeatherManagerMapTest, TheMapsWorldManagerCarriesTheClockLightingAndSharedServices)
{
    RegisterGameTypes();
    engine::testing::Harness h;
    ASSERT_TRUE(h.LoadScene("Duver Odov"));
    h.Step(2);
    WeatherManager* wm = WeatherManager::Instance.get();
    ASSERT_NE(wm, nullptr);
    EXPECT_EQ(wm->gameObject()->name(), "WorldManager");
    ASSERT_EQ(wm->environmentTemplates.size(), 7u);
    ASSERT_TRUE(wm->_sun && wm->clockLabel && wm->monthLabel && wm->temperatureLabel && wm->rainScript);
    EXPECT_EQ(wm->_sun->gameObject()->name(), "Sun");
    EXPECT_NE(HintLabel::Instance.get(), nullptr);
    EXPECT_TRUE(HintLabel::Instance->hintLabel);
    EXPECT_NE(UIInputChecker::Instance.get(), nullptr);
    EXPECT_NE(InputSystemGameProvider_Quorvane::quorvaneInputActions, nullptr);
    ASSERT_NE(wm->GetComponent<logViewer>(), nullptr);
    EXPECT_FALSE(wm->GetComponent<logViewer>()->enabled()) << "the log overlay is a debugging aid, off by default";

    wm->hour = 12;
    wm->minutes = 0;
    // Four weeks make a month: day 9 gives month 9 / 4 = 2, counted from 0 and so Mar, and week 9
    // % 4 + 1 = 2.
    wm->currentDay = 9;
    wm->RefreshClock();
    EXPECT_EQ(wm->clockLabel->text, "12:00");
    EXPECT_EQ(wm->monthLabel->text, "Semana 2 - Mar");
    EXPECT_EQ(wm->temperatureLabel->text, "24°");
    EXPECT_EQ(wm->currentSettings, 3);
    EXPECT_FLOAT_EQ(wm->_sun->intensity, wm->environmentTemplates[3].settingsSun.sunIntensity);

    // A rainy day starts the rain over the camera and swaps the icon.
    wm->currentDay = 36;
    wm->RefreshClock();
    h.Step(1);
    EXPECT_FLOAT_EQ(wm->rainScript->intensity, 1.0f);
    EXPECT_EQ(wm->weather->sprite, wm->hardRainSprite);
    EXPECT_TRUE(wm->rainScript->followCamera);
}

// A real GL context on the offscreen driver.
float MeanLight(const Texture2D& frame)
{
    double sum = 0;
    int n = 0;
    for (const Rgba8& p : frame.GetPixels32())
    {
        // Channels are bytes and the weights add up to 1, so the mean lies between 0 and 255.
        sum += 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b;
        ++n;
    }
    return static_cast<float>(sum / n);
}

TEST(WeatherManagerMapTest, NoonAndEveningScreenshotsDifferInLight)
{
    RegisterGameTypes();
    engine::testing::Harness h(engine::testing::HarnessOptions::Gpu());
    auto* render = h.runtime().GetModule<RenderModule>();
    ASSERT_TRUE(render && render->hasGpu()) << "no OpenGL context on SDL_VIDEODRIVER=offscreen";
    ASSERT_TRUE(h.LoadScene("Duver Odov"));
    h.Step(2);
    WeatherManager* wm = WeatherManager::Instance.get();
    ASSERT_NE(wm, nullptr);

    auto shoot = [&](int hour, const std::string& name)
    {
        wm->hour = hour;
        wm->minutes = 0;
        // Both shots use day 0, which is dry, so rain cannot account for the difference in light.
        wm->currentDay = 0;
        wm->RefreshClock();
        h.Step(3);
        return h.Screenshot(name);
    };
    auto noon = shoot(12, "noon.png");
    auto evening = shoot(20, "evening.png");
    ASSERT_TRUE(noon && evening);
    float noonLight = MeanLight(*noon), eveningLight = MeanLight(*evening);
    EXPECT_GT(noonLight, eveningLight * 1.5f) << "noon " << noonLight << ", 20:00 " << eveningLight;
    // The ratio alone would accept two very dark pictures, say 3 against 1, so noon must also
    // reach a level of its own.
    EXPECT_GT(noonLight, 60.0f);
}
} // namespace
