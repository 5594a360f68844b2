/*
 * Checks the log overlay from message to screen: an enabled viewer with showLog set stores the
 * latest main-thread message in output, and a step draws it as a GUI item.
 */
#include <gtest/gtest.h>

#include <thread>

#include "core/logViewer.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Screen.h"
#include "engine/testing/Harness.h"
#include "engine/ui/GUI.h"

using namespace engine;

namespace
{
TEST(logViewerTest, ShowsTheLastMessageWhileEnabledAndShowLogIsSet)
{
    Screen::width = 1280;
    Screen::height = 720;
    engine::testing::Harness h;
    h.NewScene("Debug");
    auto* viewer = GameObject::Create("WorldManager")->AddComponent<logViewer>();
    EXPECT_EQ(logViewer::scene, "Debug");
    Log::Warning("hidden while showLog is off");
    EXPECT_EQ(viewer->output, "");

    viewer->showLog = true;
    Log::Warning("Silo cheio");
    // Joining here makes sure the other thread's message has been sent before output is read.
    std::thread([] { Log::Info("from the audio thread"); }).join();
    EXPECT_EQ(viewer->output, "Silo cheio") << "messages from other threads are not taken";
    h.Step(1);
    bool drawn = false;
    for (const GuiItem& item : GUI::items())
        if (item.text == "Log: Silo cheio")
        {
            drawn = true;
            EXPECT_FLOAT_EQ(item.rect.x, 150.0f);
            EXPECT_FLOAT_EQ(item.rect.y, 150.0f);
            // The box starts at 150, 150 and reaches the screen's far edges: 1280 - 150 = 1130
            // wide and 720 - 150 = 570 high.
            EXPECT_FLOAT_EQ(item.rect.width, 1130.0f);
            EXPECT_FLOAT_EQ(item.rect.height, 570.0f);
        }
    EXPECT_TRUE(drawn);

    viewer->SetEnabled(false);
    Log::Warning("after disable");
    EXPECT_EQ(viewer->output, "Silo cheio");
}
} // namespace
