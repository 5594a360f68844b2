/*
 * Exercises materials as stores of named values and as assets read from JSON, then how renderers
 * and global shader values relate to them. Reading turns a path or an inline form into a shared
 * pointer and counts problems in the ReadContext passed in. A renderer gives out the shared
 * material through one accessor and a private clone through another.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/testing/Harness.h"

using namespace engine;

TEST(Material, ShaderDefaultsAreReadableAndUnknownNamesReadZero)
{
    Material sky(Shader::kSky);
    EXPECT_TRUE(sky.HasProperty("_AtmosphereThickness"));
    EXPECT_FLOAT_EQ(sky.GetFloat("_AtmosphereThickness"), 1.0f);
    sky.SetFloat("_AtmosphereThickness", 0.6f);
    EXPECT_FLOAT_EQ(sky.GetFloat("_AtmosphereThickness"), 0.6f);
    // An unknown name reads as zero, so only HasProperty can tell it from a property really set to
    // 0.
    EXPECT_FALSE(sky.HasProperty("_Nope"));
    EXPECT_FLOAT_EQ(sky.GetFloat("_Nope"), 0.0f);
    Material lit;
    EXPECT_EQ(lit.color(), Color::white());
    EXPECT_EQ(lit.mainTextureScale(), Vector2(1, 1));
    lit.SetMainTextureOffset({0.5f, 0});
    // Offset and scale are set apart: moving the offset must leave the tiling at (1, 1).
    EXPECT_EQ(lit.mainTextureOffset(), Vector2(0.5f, 0));
    EXPECT_EQ(lit.mainTextureScale(), Vector2(1, 1));
    lit.SetInt("_Mode", 1);
    EXPECT_TRUE(lit.HasInt("_Mode"));
    EXPECT_EQ(lit.GetInt("_Mode"), 1);
}

TEST(Material, ReadsTheContentFormAndWarnsOnBadEntries)
{
    Material m;
    ReadContext ctx;
    m.ReadJson(Json::parse(R"({"shader": "Standard", "color": [1, 0, 0], "tiling": [4, 2],
        "floats": {"_Glossiness": 0.7, "_Bad": "x"}, "ints": {"_Flag": 1}, "colors": {"_EmissionColor": "#102030"},
        "vectors": {"_Offset": [1, 2, 3, 4]}, "keywords": ["_NORMALMAP"]})"),
               ctx);
    // The form gives three numbers; the missing alpha becomes 1.
    EXPECT_EQ(m.color(), Color(1, 0, 0, 1));
    EXPECT_EQ(m.mainTextureScale(), Vector2(4, 2));
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.7f);
    // The string given for a float is dropped with a warning, the single one counted below, while
    // the entries around it still load.
    EXPECT_FALSE(m.HasFloat("_Bad"));
    EXPECT_EQ(m.GetInt("_Flag"), 1);
    EXPECT_EQ(m.GetVector("_Offset"), Vector4(1, 2, 3, 4));
    EXPECT_TRUE(m.IsKeywordEnabled("_NORMALMAP"));
    EXPECT_EQ(ctx.warnings, 1);
}

TEST(Material, ScenePathAndInlineFormsLoad)
{
    engine::testing::Harness h;
    std::shared_ptr<Material> fromFile, inlineA, inlineB;
    ReadContext ctx;
    Codec<std::shared_ptr<Material>>::Read(Json("materials/barn_red"), fromFile, ctx);
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->assetPath, "materials/barn_red");
    EXPECT_GT(fromFile->color().r, 0.5f);
    Json form = Json::parse(R"({"shader": "Unlit/Color", "color": [0, 1, 0, 1]})");
    Codec<std::shared_ptr<Material>>::Read(form, inlineA, ctx);
    Codec<std::shared_ptr<Material>>::Read(form, inlineB, ctx);
    ASSERT_TRUE(inlineA);
    // Equal inline forms resolve to the same object, not merely to equal ones.
    EXPECT_EQ(inlineA, inlineB);
    EXPECT_EQ(inlineA->shader(), "Unlit/Color");
    EXPECT_EQ(ctx.warnings, 0);
    std::shared_ptr<Material> missing;
    Codec<std::shared_ptr<Material>>::Read(Json("materials/none_such"), missing, ctx);
    EXPECT_FALSE(missing);
    // One context has served all four reads, so this single warning belongs to the missing path.
    EXPECT_EQ(ctx.warnings, 1);
}

TEST(Renderer, MaterialClonesOnFirstAccessAndLeavesTheSharedOneAlone)
{
    engine::testing::Harness h;
    h.NewScene();
    auto shared = std::make_shared<Material>();
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    auto* ra = a->AddComponent<MeshRenderer>();
    auto* rb = b->AddComponent<MeshRenderer>();
    ra->SetSharedMaterial(shared);
    rb->SetSharedMaterial(shared);
    Material* own = ra->material();
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(ra->material(), own); // cloned once
    own->SetColor(Color::red());
    EXPECT_EQ(shared->color(), Color::white());
    // The second renderer was never asked for its own material, so it still holds the shared one.
    EXPECT_EQ(rb->sharedMaterial(), shared);
    ra->SetSharedMaterial(shared); // a new shared material: the next access clones again
    EXPECT_NE(ra->material(), shared.get());
}

TEST(Shader, MaterialValuesWinOverGlobals)
{
    Shader::SetGlobalColor("_GrassColor", Color::red());
    Material m;
    // A global value does not count as a property of the material.
    EXPECT_FALSE(m.HasColor("_GrassColor"));
    EXPECT_EQ(Shader::GetGlobalColor("_GrassColor"), Color::red());
    m.SetColor("_GrassColor", Color::blue());
    EXPECT_EQ(m.GetColor("_GrassColor"), Color::blue());
    // Globals are static and would otherwise outlive this test.
    Shader::ClearGlobals();
    EXPECT_FALSE(Shader::HasGlobal("_GrassColor"));
}
