/*
 * Tests the manager that watches the frame rate and adjusts the quality to it. Each test builds it
 * through Make and then feeds it frames of a chosen length, or calls one of its decisions directly
 * with a rate. The results are read from the global quality settings, the log, a debug text and
 * the manager's own fields. Those settings are static, so the fixture resets them around each
 * test.
 */
#include "world/DynamicResolutionManager.h"

#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "engine/render/QualitySettings.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace
{
class DynamicResolutionManagerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        RegisterGameTypes();
        QualitySettings::Reset();
        // This value is static too and would otherwise carry over from the test before.
        DynamicResolutionManager::CurrentScale = 1.0f;
        h.NewScene("Mapa");
        GameObject* cam = GameObject::Create("Camera");
        // The tag is how Camera::main finds this camera, which the critical mode test relies on.
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        GameObject* line = GameObject::Create("Line");
        text = line->AddComponent<Text>();
    }
    void TearDown() override { QualitySettings::Reset(); }
    DynamicResolutionManager* Make()
    {
        // The text is assigned while the batch is open, so the component is fully wired by the
        // time it closes.
        h.scene()->OpenBatch();
        manager = GameObject::Create("Quality")->AddComponent<DynamicResolutionManager>();
        manager->debugText = text;
        h.scene()->CloseBatch();
        return manager;
    }

    engine::testing::Harness h; // 60 frames a second
    Text* text = nullptr;
    DynamicResolutionManager* manager = nullptr;
};

TEST_F(DynamicResolutionManagerTest, StartSetsTheMediumLevelWhateverWasSetBefore)
{
    QualitySettings::SetQualityLevel(2);
    Make();
    h.Step(1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    // The same Medium level has two numbers: 1 in QualitySettings, and 2 in the manager, whose
    // presets run from 1 to 3.
    EXPECT_EQ(manager->currentQualityLevel, 2);
    EXPECT_TRUE(h.LogContains("Qualidade definida para Medium"));
}

TEST_F(DynamicResolutionManagerTest, ASteadySixtyClosesTheWindowAt30sAndReappliesThePresetOnceKeepingThePlayers)
{
    // What the settings screen chose stays through every level change.
    QualitySettings::SetPlayerRenderScale(0.5f);
    QualitySettings::SetPlayerShadows(false, 256);
    QualitySettings::SetPlayerAntiAliasing(8);
    Make();
    h.StepSeconds(5.0f);
    // The numbers are written with a decimal comma, and the whole line must match exactly.
    EXPECT_EQ(
        text->text,
        "FPS: 60,0 | Scale: 100% | Check Int.: 1,00s | Critical Mode: False | Quality: Medium | Upscale Active: True");
    EXPECT_EQ(manager->presetsApplied(), 1);

    // Brings the total to 29 seconds, just short of the 30 the window needs. The two seconds after
    // that cross the limit.
    h.StepSeconds(24.0f);
    EXPECT_FALSE(h.LogContains("Upscale pausado após estabilidade acima de 75%."));
    h.StepSeconds(2.0f);
    EXPECT_TRUE(h.LogContains("Upscale pausado após estabilidade acima de 75%."));
    EXPECT_FALSE(manager->upscaleActive);
    h.StepSeconds(2.0f);
    EXPECT_EQ(manager->presetsApplied(), 2) << "the preset is applied again at the next good interval";
    h.StepSeconds(60.0f);
    EXPECT_EQ(manager->presetsApplied(), 2) << "and once only";
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    // These four are the player's own choices from the start of the test. Neither applying of the
    // preset may replace them.
    EXPECT_FLOAT_EQ(QualitySettings::renderScale, 0.5f);
    EXPECT_FALSE(QualitySettings::shadows);
    EXPECT_EQ(QualitySettings::shadowResolution, 256);
    EXPECT_EQ(QualitySettings::antiAliasing, 8);
    EXPECT_FLOAT_EQ(QualitySettings::dynamicScale, 1.0f) << "the scale never stepped";
    EXPECT_FALSE(h.LogContains("Reduzindo qualidade"));
}

TEST_F(DynamicResolutionManagerTest, LowRatesForFifteenSecondsOpenTheWindowAgain)
{
    Make();
    h.StepSeconds(31.0f);
    ASSERT_FALSE(manager->upscaleActive);
    // 10 frames a second: below the critical 20.
    h.Step(120, 0.1f);
    // Only 12 seconds have passed, which is under the required 15 even if the rate had dropped at
    // once.
    EXPECT_FALSE(manager->upscaleActive) << "the smoothed rate needs a few seconds to fall below 20";
    // Brings the slow period to 22 seconds: 15 for the low rate to last, and up to 7 for the
    // smoothed rate to fall below 20.
    h.Step(100, 0.1f);
    EXPECT_TRUE(h.LogContains("Upscale reativado por FPS baixo persistente."));
    EXPECT_TRUE(manager->upscaleActive);
}

TEST_F(DynamicResolutionManagerTest, TheRateBandsOnlyClimb)
{
    Make();
    struct Case
    {
        float fps;
        // The lower bound of a band belongs to it: 19.9 gives 1 and 20 gives 2; 59.9 gives 2 and
        // 60 gives 3.
        int preset;
    } cases[] = {{10, 1}, {19.9f, 1}, {20, 2}, {44, 2}, {50, 2}, {59.9f, 2}, {60, 3}, {144, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(manager->PresetForRate(c.fps), c.preset) << c.fps;
}

TEST_F(DynamicResolutionManagerTest, CriticalModeDropsShadowsPostAndViewAndLeavingRestoresThem)
{
    GameObject* sunObject = GameObject::Create("Sun");
    Light* sun = sunObject->AddComponent<Light>();
    // The sun is in the scene before the manager is made, so it is there when the manager starts.
    sun->type = LightType::Directional;
    sun->shadows = LightShadows::Soft;
    Make();
    h.Step(1);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // The rate is passed in directly, so no frames are needed: 10 is below the critical 20 and 30
    // is above it.
    manager->UpdateCriticalMode(10);
    EXPECT_TRUE(manager->isInCriticalMode);
    EXPECT_EQ(sun->shadows, LightShadows::None);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 200.0f);
    EXPECT_FALSE(cam->postProcessing);
    manager->UpdateCriticalMode(30);
    // Shadows come back as Hard, although the light was created with Soft.
    EXPECT_EQ(sun->shadows, LightShadows::Hard);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 1000.0f);
    EXPECT_TRUE(cam->postProcessing);
}
} // namespace
