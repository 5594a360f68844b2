/*
 * Checks that an EnvironmentSampler records light, ambient, fog and material values, puts them
 * back on request and skips the parts that are not set. The tests set a look, sample it, change
 * the scene and then apply the sample, comparing both the record and the scene. RenderSettings is
 * static state, so the fixture resets it before and after each test.
 */
#include "core/EnvironmentSampler.h"

#include <gtest/gtest.h>

#include "core/CoreTypes.h"
#include "engine/render/RenderSettings.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace
{
class EnvironmentSamplerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        RegisterCoreTypes();
        RenderSettings::Reset();
        h.NewScene();
        sunLight = GameObject::Create("Sun")->AddComponent<Light>();
        sampler = GameObject::Create("Sampler")->AddComponent<EnvironmentSampler>();
        sampler->sun = sunLight;
        sampler->skyboxMaterial = std::make_shared<Material>("Skybox");
        sampler->cloudMaterial = std::make_shared<Material>("Clouds");
    }
    void TearDown() override { RenderSettings::Reset(); }

    /// A look unlike the defaults in every value the tool reads.
    void SetLook(float k)
    {
        // The factor k makes two looks differ in each of these values: SetLook(2) gives intensity
        // 3 and a fog end of 500.
        sunLight->intensity = 1.5f * k;
        sunLight->color = {1.0f, 0.8f * k, 0.6f, 1.0f};
        RenderSettings::ambientSkyColor = {0.1f * k, 0.2f, 0.3f, 1.0f};
        RenderSettings::ambientEquatorColor = {0.4f, 0.1f * k, 0.2f, 1.0f};
        RenderSettings::fogColor = {0.5f, 0.6f, 0.1f * k, 1.0f};
        RenderSettings::fogEndDistance = 250.0f * k;
        sampler->skyboxMaterial->SetFloat("_AtmosphereThickness", 0.7f * k);
        sampler->cloudMaterial->SetFloat("_CloudsBlend", 0.3f * k);
        // Divides where the others multiply, so k of 2 gives 0.45; multiplying would give 1.8,
        // outside the range of an alpha.
        sampler->cloudMaterial->SetFloat("_Alpha", 0.9f / k);
    }

    engine::testing::Harness h;
    Light* sunLight = nullptr;
    EnvironmentSampler* sampler = nullptr;
};
} // namespace

TEST_F(EnvironmentSamplerTest, SampledLookComesBackAfterTheSceneChanged)
{
    SetLook(1.0f);
    sampler->SampleCurrentEnvironment();
    ASSERT_TRUE(sampler->sampledSettings);
    EXPECT_TRUE(h.LogContains("?? Ambiente capturado com sucesso!"));
    // A copy, so the later checks compare against what was sampled even if the sampler's record
    // changed.
    const WeatherManager::EnvironmentSettings s = *sampler->sampledSettings;
    EXPECT_EQ(s.sunIntensity, 1.5f);
    EXPECT_EQ(s.fogEndDistance, 250.0f);
    EXPECT_EQ(s.atmosphere, 0.7f);
    EXPECT_EQ(s.alpha, 0.9f);
    EXPECT_EQ(s.tillingClouds, (Vector2{100.0f, 100.0f})) << "a new record's tiling";

    SetLook(2.0f);
    sampler->TestCurrentEnvironment();
    EXPECT_EQ(sunLight->intensity, 1.5f);
    EXPECT_EQ(sunLight->color, s.sunColor);
    EXPECT_EQ(RenderSettings::ambientSkyColor, s.skyColor);
    EXPECT_EQ(RenderSettings::ambientEquatorColor, s.equatorColor);
    EXPECT_EQ(RenderSettings::fogColor, s.fogColor);
    EXPECT_EQ(RenderSettings::fogEndDistance, 250.0f);
    EXPECT_EQ(sampler->skyboxMaterial->GetFloat("_AtmosphereThickness"), 0.7f);
    EXPECT_EQ(sampler->cloudMaterial->GetFloat("_CloudsBlend"), 0.3f);
    EXPECT_EQ(sampler->cloudMaterial->GetFloat("_Alpha"), 0.9f);
}

TEST_F(EnvironmentSamplerTest, PartsThatAreNotSetKeepTheirValuesBothWays)
{
    SetLook(1.0f);
    sampler->SampleCurrentEnvironment();
    // Only the sampler's references are cleared; sunLight still points at the light, so the test
    // can go on changing and reading it.
    sampler->sun = nullptr;
    sampler->skyboxMaterial = nullptr;
    sampler->cloudMaterial = nullptr;
    sunLight->intensity = 4.0f;
    RenderSettings::fogEndDistance = 80.0f;
    // The second sample updates the existing record: fog becomes 80, while sun and materials keep
    // the first reading.
    sampler->SampleCurrentEnvironment();
    const WeatherManager::EnvironmentSettings& s = *sampler->sampledSettings;
    EXPECT_EQ(s.sunIntensity, 1.5f) << "no sun: the earlier reading stays";
    EXPECT_EQ(s.atmosphere, 0.7f);
    EXPECT_EQ(s.cloudBlend, 0.3f);
    EXPECT_EQ(s.fogEndDistance, 80.0f);

    // A third value, unlike both 1.5 and 4, shows that applying the record does not touch an unset
    // sun.
    sunLight->intensity = 9.0f;
    sampler->TestCurrentEnvironment();
    EXPECT_EQ(sunLight->intensity, 9.0f);
    EXPECT_EQ(RenderSettings::fogEndDistance, 80.0f);
}

TEST_F(EnvironmentSamplerTest, TryingBeforeAnySampleLeavesTheSceneAlone)
{
    SetLook(1.0f);
    sampler->TestCurrentEnvironment();
    EXPECT_FALSE(sampler->sampledSettings);
    EXPECT_EQ(sunLight->intensity, 1.5f);
    EXPECT_EQ(RenderSettings::fogEndDistance, 250.0f);
    EXPECT_TRUE(h.LogContains("nothing sampled"));
    EXPECT_TRUE(sampler->drawGizmo);
}
