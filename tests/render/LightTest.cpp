/*
 * Registers seven lamps in a scrambled order and checks which ones Light::NearestLamps picks for a
 * point, in what order, and how it treats a limit of zero or one above the supply.
 */
#include <gtest/gtest.h>

#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"

using namespace engine;

TEST(LightTest, TheNearestLampsLightTheViewWhateverTheirOrderOfRegistration)
{
    engine::testing::Harness h;
    h.NewScene();
    struct Lamp
    {
        const char* name;
        Vector3 at;
        float range;
        LightType type;
    } lamps[] = {
        {"far", {300, 0, 0}, 10, LightType::Point},     {"sun", {0, 50, 0}, 10, LightType::Directional},
        {"near spot", {4, 0, 0}, 10, LightType::Spot},  {"farther", {120, 0, 0}, 10, LightType::Point},
        {"next door", {2, 0, 0}, 10, LightType::Point}, {"wide reach", {60, 0, 0}, 100, LightType::Point},
        {"mid", {40, 0, 0}, 10, LightType::Point},
    };
    for (const Lamp& l : lamps)
    {
        GameObject* go = GameObject::Create(l.name);
        go->transform()->SetPosition(l.at);
        auto* light = go->AddComponent<Light>();
        light->type = l.type;
        light->range = l.range;
    }
    // Left enabled, this lamp would fall 40 - 10 = 30 short and push "farther" out of the first
    // four.
    GameObject::Find("mid")->GetComponent<Light>()->SetEnabled(false);
    // Distances 2, 4 and 60 lie within ranges 10, 10 and 100; of the rest, "farther" falls 120 -
    // 10 = 110 short and beats "far" at 290.
    std::vector<Light*> picked = Light::NearestLamps({0, 0, 0}, 4);
    std::vector<std::string> names;
    for (Light* l : picked)
        names.push_back(l->gameObject()->name());
    // Lamps whose reach covers the point first (nearest first), then by how far their reach falls short.
    EXPECT_EQ(names, (std::vector<std::string>{"next door", "near spot", "wide reach", "farther"}));
    EXPECT_EQ(Light::NearestLamps({0, 0, 0}, 0).size(), 0u);
    EXPECT_EQ(Light::NearestLamps({0, 0, 0}, 10).size(), 5u) << "no sun, no disabled lamp";
}
