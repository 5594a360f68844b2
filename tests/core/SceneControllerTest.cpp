/*
 * Checks the ways to change scene through the menu's loader: a timed load behind a progress
 * screen, a reload, a load of an unknown scene and a direct switch. Each test loads the menu, runs
 * a step and takes the loader from the static Instance. The loader and its widgets go away with
 * their scene, so pointers to them hold only until the switch.
 */
#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "core/SceneController.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/ui/UiDriver.h"

using namespace engine;

namespace
{
class SceneControllerTest : public ::testing::Test
{
  protected:
    void SetUp() override { RegisterGameTypes(); }
    engine::testing::Harness h;
};

TEST_F(SceneControllerTest, MenuButtonOpensTheMapBehindATimedLoadingBar)
{
    ASSERT_TRUE(h.LoadScene("Menu"));
    h.Step(1);
    SceneController* loader = SceneController::Instance.get();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(Time::targetFrameRate, 60);
    // The listeners go in before the click because the start event fires during it: started is
    // already 1 with no step in between.
    int started = 0, loaded = 0;
    loader->StartLoadScene.AddListener([&](const Variant&) { ++started; });
    loader->SceneLoaded.AddListener([&](const Variant&) { ++loaded; });
    GameObject* screen = loader->canvasLoad.get();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->activeSelf());

    UiDriver driver(h.runtime());
    ASSERT_TRUE(driver.Click(h.scene()->FindByPath("Interface/PlayButton")));
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(screen->activeSelf());
    Image* bar = loader->imgFill.get();
    Text* percent = loader->loading.get();
    ASSERT_TRUE(bar && percent);

    // The press frame showed step 0; 101 steps of one frame each at 60 fps, then the map comes in.
    std::vector<std::string> labels{percent->text};
    int frames = 0;
    // The limit of 200 frames ends the test if the map never opens. The label belongs to the menu,
    // so it is read only after checking that the menu is still the current scene.
    while (h.scene()->name() == "Menu" && frames < 200)
    {
        h.Step(1);
        ++frames;
        if (h.scene()->name() == "Menu")
            labels.push_back(percent->text);
    }
    EXPECT_EQ(h.scene()->name(), "Duver Odov");
    EXPECT_EQ(loaded, 1);
    // The first entry is the text of the click frame, so entry n is the text n frames later. Fewer
    // than 101 entries would make the index 100 below invalid.
    ASSERT_GE(labels.size(), 101u);
    EXPECT_EQ(labels.front(), "0%");
    EXPECT_EQ(labels[50], "50%");
    EXPECT_EQ(labels[100], "100%") << "the single-precision sum still reaches 100 on the last step";
    EXPECT_GE(frames, 100);
    EXPECT_LE(frames, 103);
    EXPECT_EQ(SceneController::Instance.get(), nullptr) << "the menu's loader went with its scene";
}

TEST_F(SceneControllerTest, ReloadOpensTheSameSceneAgainByItsBuildIndex)
{
    ASSERT_TRUE(h.LoadScene("Menu"));
    h.Step(1);
    SceneController* first = SceneController::Instance.get();
    ASSERT_NE(first, nullptr);
    // Kept as a number because the loader is destroyed by the reload. Comparing addresses would
    // prove little, as a new object may get the old one's address.
    const std::int64_t firstId = first->GetInstanceID();
    first->LoadSceneCurrentLevel();
    EXPECT_TRUE(first->canvasLoad->activeSelf());
    // Enough frames for the whole timed bar of about 101 steps and the switch after it.
    h.Step(110);
    EXPECT_EQ(h.scene()->name(), "Menu");
    ASSERT_NE(SceneController::Instance.get(), nullptr);
    EXPECT_NE(SceneController::Instance->GetInstanceID(), firstId) << "a new scene with a new loader";
    EXPECT_FALSE(SceneController::Instance->canvasLoad->activeSelf());
}

TEST_F(SceneControllerTest, AnUnknownSceneTakesTheLoadingScreenAwayAgain)
{
    ASSERT_TRUE(h.LoadScene("Menu"));
    h.Step(1);
    SceneController* loader = SceneController::Instance.get();
    ASSERT_NE(loader, nullptr);
    // The checks follow with no step in between, so the failure has to be noticed and the screen
    // hidden within this call. The 120 frames afterwards are longer than a full timed load and
    // show that none is still running.
    loader->LoadSceneFastAsync("Nowhere");
    EXPECT_FALSE(loader->canvasLoad->activeSelf());
    EXPECT_TRUE(h.LogContains("Nowhere"));
    h.Step(120);
    EXPECT_EQ(h.scene()->name(), "Menu");
}

TEST_F(SceneControllerTest, FastLoadsSwitchAtTheEndOfTheFrame)
{
    ASSERT_TRUE(h.LoadScene("Menu"));
    h.Step(1);
    SceneController::Instance->LoadSceneFast("Duver Odov");
    h.Step(1);
    EXPECT_EQ(h.scene()->name(), "Duver Odov");
}
} // namespace
