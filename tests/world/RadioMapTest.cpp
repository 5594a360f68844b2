// The radio as the default map ships it: the screen, the farmhouse radio and a playlist from a local server.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "engine/input/InputModule.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "player/PlayerController.h"
#include "tests/support/LocalHttpServer.h"
#include "vehicles/CarCameraOrbit.h"
#include "vehicles/VehiclesChanger.h"
#include "world/Radio3D.h"
#include "world/RadioManager.h"
#include <functional>

using namespace engine;
namespace fs = std::filesystem;

namespace
{
// The harness is a local of each test, not a member, because its options differ. Declare it in the
// test body and pass it to Open, which fills the two pointers below. They point into that
// harness's scene and must not be used once it is gone. The server is a member and so outlives it.
class RadioMapTest : public ::testing::Test
{
  protected:
    // The windowed variant renders through SDL's offscreen driver, so no display is needed. The
    // variable has to be set before the harness is built, and it stays set for the rest of the
    // process.
    static engine::testing::HarnessOptions Options(bool windowed)
    {
        engine::testing::HarnessOptions o;
        if (windowed)
        {
            ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
            o.headless = false;
        }
        return o;
    }
    void Open(engine::testing::Harness& h)
    {
        ASSERT_TRUE(server.running());
        RegisterGameTypes();
        PlayerPrefs::Reset();
        // Stored before the scene loads, so the address is already there when the map's radio
        // starts.
        PlayerPrefs::SetString(RadioManager::kPlaylistKey, server.Url("/playlist/2"));
        ASSERT_NE(h.LoadScene("Duver Odov"), nullptr);
        h.Step();
        // The map's first save places the farmer when it ends.
        for (int i = 0; i < 600 && FarmManager::instance && FarmManager::instance->isSaving; ++i)
            h.Step();
        GameObject* go = GameObject::Find("/Radio");
        ASSERT_NE(go, nullptr);
        radio = go->GetComponent<RadioManager>();
        ASSERT_NE(radio, nullptr);
        GameObject* box = GameObject::Find("/Farmhouse Radio");
        ASSERT_NE(box, nullptr);
        farmhouse = box->GetComponent<Radio3D>();
        ASSERT_NE(farmhouse, nullptr);
        ASSERT_TRUE(StepUntil(h, [&] { return radio->playlistLoaded(); }));
        // The screen opens from its own button.
        ASSERT_NE(radio->radioPanel, nullptr);
        EXPECT_FALSE(radio->radioPanel->activeSelf());
        // Invokes the handler directly, without moving a pointer or testing what lies under it.
        GameObject::Find("/Radio/RadioScreen/Toggle")->GetComponent<Button>()->onClick.Invoke();
        EXPECT_TRUE(radio->radioPanel->activeSelf());
    }
    template <class P> bool StepUntil(engine::testing::Harness& h, P done)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < deadline)
        {
            h.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    /// Puts the farmer 1.5 m from a point at its own height plus a bit, facing it and looking at it.
    void LookAt(engine::testing::Harness& h, Vector3 target)
    {
        GameObject* farmer = VehiclesChanger::Instance->characterObject.get();
        auto* cc = farmer->GetComponent<CharacterController>();
        auto* pc = farmer->GetComponent<PlayerController>();
        cc->SetEnabled(false);
        // The offset is along +x, and a yaw of -90 degrees turns the farmer towards -x, back at
        // the target. The controller is off during the move, and the half second after it lets him
        // drop the extra 0.2 m.
        farmer->transform()->SetPositionAndRotation(target + Vector3{1.5f, 0.2f, 0.0f},
                                                    Quaternion::Euler(0.0f, -90.0f, 0.0f));
        cc->SetEnabled(true);
        h.StepSeconds(0.5f); // on his feet
        Vector3 eye = pc->cameraTransform->position();
        Vector3 d = target - eye;
        // A positive xRotation looks down, hence the minus sign. A target 1 m below the eye and 1
        // m away on the level gives atan2(-1, 1), which is -45 degrees, and so an xRotation of 45.
        pc->xRotation = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Mathf::Rad2Deg;
        h.Step();
    }
    // Holds the key for one frame and releases it for another, so that two taps in a row count as
    // two presses. The callback runs before both steps, for a caller that must set something up
    // again for each frame.
    void Tap(engine::testing::Harness& h, KeyCode key, const std::function<void()>& each = {})
    {
        auto* input = h.runtime().GetModule<InputModule>();
        input->InjectKey(key, true);
        if (each)
            each();
        h.Step();
        input->InjectKey(key, false);
        if (each)
            each();
        h.Step();
    }
    std::string Playing() const
    {
        AudioSource* s = radio->musicAudioSource.get();
        return s && s->clip && s->isPlaying() ? s->clip->name : "";
    }

    // Started with no folder, unlike in the other radio tests, since the playlist and its songs
    // come from the server's built-in paths.
    testsupport::LocalHttpServer server;
    RadioManager* radio = nullptr;
    Radio3D* farmhouse = nullptr;
};

TEST_F(RadioMapTest, TheFarmerSwitchesTheFarmhouseRadioOnWithTheInteractKeyItSkipsAndStops)
{
    engine::testing::Harness h(Options(false));
    Open(h);
    EXPECT_EQ(radio->musicUrls.size(), 2u);
    EXPECT_EQ(radio->trackInfoName->text, "Desligado");
    // He stands at the table, looking down at the radio, and presses the interact key.
    LookAt(h, farmhouse->transform()->position());
    Tap(h, KeyCode::F);
    ASSERT_TRUE(StepUntil(h, [&] { return Playing() == "clip_0"; }));
    EXPECT_EQ(radio->musicAudioSource.get(), farmhouse->source.get());
    EXPECT_EQ(radio->trackInfoName->text, "Rorir Avi");
    // The screen's next button.
    auto* next = GameObject::Find("/Radio/RadioScreen/Panel/Next")->GetComponent<Button>();
    next->onClick.Invoke();
    // Song 1 has not been downloaded yet, so the label passes through tuning before the clip
    // plays.
    EXPECT_EQ(radio->trackInfoName->text, "Sintonizando...");
    ASSERT_TRUE(StepUntil(h, [&] { return Playing() == "clip_1"; }));
    // Song 1 ends after 2 s and the radio moves on to song 0, already in memory.
    ASSERT_TRUE(StepUntil(h, [&] { return Playing() == "clip_0"; }));
    // The farmer has not moved since the first tap, so the same key now finds a playing radio and
    // switches it off.
    Tap(h, KeyCode::F);
    EXPECT_EQ(radio->trackInfoName->text, "Desligado");
    EXPECT_EQ(Playing(), "");
    // Switching off also hands playback back to the source on the radio's own object.
    EXPECT_EQ(radio->musicAudioSource.get(), radio->GetComponent<AudioSource>());
}

TEST_F(RadioMapTest, TheDriverSwitchesTheCabRadioWithTheDrivingCamerasRay)
{
    engine::testing::Harness h(Options(false));
    Open(h);
    VehicleStats* tractor = nullptr;
    for (const Ref<VehicleStats>& v : VehiclesChanger::Instance->vehicles)
        if (v && v->prefabName == "Trator_4x4")
            tractor = v.get();
    ASSERT_NE(tractor, nullptr);
    Transform* cab = tractor->transform()->Find("Cab Radio");
    ASSERT_NE(cab, nullptr);
    auto* cabRadio = cab->GetComponent<Radio3D>();
    ASSERT_NE(cabRadio, nullptr);
    // LookAt adds 1.5 m along x, and the -1.5 here cancels it, so the farmer lands right at the
    // tractor's entry point.
    LookAt(h, tractor->enterExitPoints[0]->position() + Vector3{-1.5f, 0.0f, 0.0f});
    VehiclesChanger::Instance->EnterVehicle(tractor);
    ASSERT_TRUE(VehiclesChanger::Instance->playerInsideVehicle);
    h.Step();
    // The camera looks at the radio from the seat; the interact key fires its ray.
    Transform* camera = VehiclesChanger::Instance->carCamera->transform();
    // Places the camera at a point fixed to the tractor, 2.55 m up and 1.1 m behind its origin,
    // and turns it to the cab radio. Going through TransformPoint keeps the aim right if the
    // tractor settles or tilts.
    auto aim = [&]
    {
        Vector3 eye = tractor->transform()->TransformPoint({0.0f, 2.55f, -1.1f});
        camera->SetPositionAndRotation(eye, Quaternion::LookRotation(cab->position() - eye));
    };
    aim();
    // Aims again before each of the two frames, so a camera moved during one frame still points at
    // the radio in the next.
    Tap(h, KeyCode::F, aim);
    ASSERT_TRUE(StepUntil(h, [&] { return Playing() == "clip_0"; }));
    // The cab radio's source plays, not the farmhouse's: both share the one RadioManager, and the
    // last one switched on gets the music.
    EXPECT_EQ(radio->musicAudioSource.get(), cabRadio->source.get());
    Tap(h, KeyCode::F, aim);
    EXPECT_EQ(radio->trackInfoName->text, "Desligado");
    EXPECT_EQ(Playing(), "");
}

TEST_F(RadioMapTest, ScreenshotOfTheRadioScreenPlaying)
{
    engine::testing::Harness h(Options(true));
    auto* render = h.runtime().GetModule<RenderModule>();
    ASSERT_NE(render, nullptr);
    // Checked before the map is opened, so a machine without graphics skips the test early instead
    // of failing it.
    if (!render->hasGpu())
        GTEST_SKIP() << "no GL context on this machine";
    Open(h);
    radio->Play();
    ASSERT_TRUE(StepUntil(h, [&] { return Playing() == "clip_0"; }));
    h.StepSeconds(0.5f);
    // The variable chooses a folder where the picture outlasts the test; without it the picture
    // goes to the harness's data folder.
    const char* dir = std::getenv("LAVOURA_SCREENSHOT_DIR");
    std::string path = (fs::path(dir ? dir : h.dataDir()) / "radio_screen_playing.png").string();
    ASSERT_TRUE(render->SaveScreenshot(path));
    // Only shows that a picture of some substance was written; its pixels are not compared with
    // anything.
    EXPECT_GT(fs::file_size(path), 1000u);
}
} // namespace
