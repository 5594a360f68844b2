/*
 * Runs the bundle-loading component against deliveries scripted in a JSON file under the harness
 * data directory, and checks what it writes to its progress label and to the log. A test that
 * wants a download writes the script first, then starts the component and steps frames; with no
 * script the pack counts as installed. The label starts with a marker text, so an untouched label
 * can be told from a rewritten one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "menus/LoadAssetBundles.h"

using namespace engine;
namespace fs = std::filesystem;

namespace
{
class LoadAssetBundlesTest : public ::testing::Test
{
  protected:
    void Script(const std::string& json)
    {
        fs::create_directories(fs::path(h.dataDir()) / "asset_packs");
        std::ofstream(fs::path(h.dataDir()) / "asset_packs" / "dellmoorbundlesmain.json") << json;
    }
    LoadAssetBundles* Start()
    {
        h.NewScene();
        GameObject* go = GameObject::Create("Pack");
        // Held inactive until the label is assigned, so the component is switched on with progress
        // already pointing at a Text.
        go->SetActive(false);
        auto* label = go->AddComponent<LoadAssetBundles>();
        label->progress = GameObject::Create("Label", go->transform())->AddComponent<Text>();
        label->progress->text = "antes";
        go->SetActive(true);
        return label;
    }
    engine::testing::Harness h;
};

TEST_F(LoadAssetBundlesTest, AnInstalledPackEndsAtOnceWithoutTouchingTheLabel)
{
    LoadAssetBundles* label = Start();
    h.Step();
    EXPECT_EQ(label->progress->text, "antes");
    EXPECT_EQ(h.CountLog(LogKind::Error), 0);
    EXPECT_FALSE(h.LogContains("Baixando"));
}

TEST_F(LoadAssetBundlesTest, ProgressShowsInTheBrazilianPercentForm)
{
    Script(R"({"progress": [0.456, 1.0]})");
    LoadAssetBundles* label = Start();
    h.Step(2);
    EXPECT_EQ(label->progress->text, "Baixando dellmoorbundlesmain: 45,6%");
    h.Step(3);
    EXPECT_EQ(label->progress->text, "Baixando dellmoorbundlesmain: 100,0%");
    EXPECT_EQ(h.CountLog(LogKind::Error), 0);
}

TEST_F(LoadAssetBundlesTest, ADeliveryErrorIsLoggedAndShownByName)
{
    Script(R"({"progress": [0.1], "error": "NetworkError"})");
    LoadAssetBundles* label = Start();
    h.Step(5);
    EXPECT_TRUE(h.LogContains("Erro ao carregar bundle: NetworkError"));
    EXPECT_EQ(label->progress->text, "Erro ao carregar bundle: NetworkError");
}
} // namespace
