/*
 * Tests the map screen, which shows a copy of the plant manager's splat texture and lets layers be
 * switched by material property name. SetUp wires both components and steps until the splat map
 * exists. Each test then calls GetSplat first, because the shown texture and the material it
 * toggles are read after that call.
 */
#include <gtest/gtest.h>

#include "crops/PlantManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "terrain/Mapa_UI.h"

using namespace engine;

namespace
{
class MapaUITest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        h.NewScene("Mapa");
        Scene* scene = h.scene();
        // Objects are created and wired while the batch is open; frames run only after it is
        // closed.
        scene->OpenBatch();
        pm = GameObject::Create("Plants")->AddComponent<PlantManager>();
        pm->textureSize = 32;
        auto base = std::make_shared<Texture2D>(32, 32);
        base->Fill(Color(0.4f, 0.6f, 0.2f));
        pm->defaultSplatMap = base;
        pm->currentMaterial = std::make_shared<Material>();
        map = GameObject::Create("MapScreen")->AddComponent<Mapa_UI>();
        map->mapaUI = GameObject::Create("Image", map->transform())->AddComponent<Image>();
        map->imageMaterial = std::make_shared<Material>("Unlit/Color");
        map->imageMaterial->SetInt("_LayerR", 1);
        map->imageMaterial->SetInt("_LayerG", 1);
        map->imageMaterial->SetInt("_LayerB", 1);
        map->imageMaterial->SetInt("_Outro", 5);
        scene->CloseBatch();
        // StepUntil yields a negative number when the condition is not met, which ends the set-up
        // here.
        ASSERT_GE(h.StepUntil([this] { return pm->splatMap != nullptr; }), 0);
    }
    // Needs an earlier GetSplat, since it reads the image's texture without a null check.
    Color Shown() { return map->mapaUI->texture->GetPixel(3, 3); }

    engine::testing::Harness h;
    PlantManager* pm = nullptr;
    Mapa_UI* map = nullptr;
};

TEST_F(MapaUITest, TheImageShowsACopyOfTheSplatTextureAndEachCallMakesANewOne)
{
    map->GetSplat();
    ASSERT_NE(map->mapaUI->texture, nullptr);
    auto first = map->splatCopy();
    EXPECT_EQ(map->mapaUI->texture->width(), pm->splatMap->width());
    // One step of an 8-bit channel is allowed for the copy.
    EXPECT_NEAR(Shown().g, pm->splatMap->GetPixel(3, 3).g, 1.0f / 255.0f);
    EXPECT_EQ(map->_material, map->imageMaterial);
    map->GetSplat();
    EXPECT_NE(map->splatCopy(), first);
}

TEST_F(MapaUITest, LayerTogglesSwitchIntPropertiesAndThePicture)
{
    map->GetSplat();
    // A toggle turns any non-zero value into 0 and 0 into 1, so _Outro goes 5, 0, 1 and does not
    // get its 5 back.
    const struct
    {
        const char* property;
        int before, afterOne, afterTwo;
    } cases[] = {{"_LayerG", 1, 0, 1}, {"_Outro", 5, 0, 1}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(map->_material->GetInt(c.property), c.before);
        map->SetMaterialPropertie(c.property);
        EXPECT_EQ(map->_material->GetInt(c.property), c.afterOne) << c.property;
        if (std::string(c.property) == "_LayerG")
        {
            // With the green layer off, the shown pixel loses its green entirely.
            EXPECT_EQ(Shown().g, 0.0f);
        }
        map->SetMaterialPropertie(c.property);
        EXPECT_EQ(map->_material->GetInt(c.property), c.afterTwo) << c.property;
    }
    // The second toggle brought the layer back, and the base colour's green is 0.6.
    EXPECT_GT(Shown().g, 0.5f);
    map->SetMaterialPropertie("_Nada");
    EXPECT_TRUE(h.LogContains("A propriedade '_Nada' não existe no material."));
}
} // namespace
