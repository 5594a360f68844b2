// A session on the default map, played through the keyboard and the mouse only: the farmer rides the
// motorcycle 100 m through its gears, stops and gets off; drives the four-wheel-drive tractor from idle up to
// the high range's third gear while the null mixer hears its engine climb and a clunk at each shift; walks into
// the farmhouse and switches its radio on, fed two silent songs by a local server set as "Playlist_URL",
// skips a song and switches it off. The run is lockstep, as recorded sessions are; with LAVOURA_REPLAY_OUT set
// the recording is copied there (the replay the app tests play with the executable).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

#include "../support/MapSession.h"
#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "engine/audio/AudioModule.h"
#include "engine/input/InputModule.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "engine/text/Random.h"
#include "engine/ui/UiDriver.h"
#include "player/PlayerController.h"
#include "tests/support/LocalHttpServer.h"
#include "vehicles/MotoController.h"
#include "vehicles/SimpleEngineSound.h"
#include "vehicles/SimpleVehicleController.h"
#include "vehicles/VehiclesChanger.h"
#include "world/Radio3D.h"
#include "world/RadioManager.h"

using namespace engine;

namespace
{
engine::testing::HarnessOptions Lockstep()
{
    engine::testing::HarnessOptions o;
    o.lockstep = true;
    return o;
}

class RideDriveListenSessionTest : public ::testing::Test
{
  protected:
    RideDriveListenSessionTest()
    {
        RegisterGameTypes();
        input = h.runtime().GetModule<InputModule>();
        audio = h.runtime().GetModule<AudioModule>();
        recording = h.dataDir() + "/ride_drive_listen.jsonl";
        EXPECT_TRUE(server.running());
        PlayerPrefs::Reset();
        PlayerPrefs::SetString(RadioManager::kPlaylistKey, server.Url("/playlist/2"));
        EXPECT_TRUE(session.OpenRecorded(recording, 11));
    }

    GameObject* Farmer() const { return session.Farmer(); }
    static VehicleStats* Vehicle(const std::string& prefab) { return MapSession::Vehicle(prefab); }
    void Frame() { session.Frame(); }
    bool Until(const std::function<bool()>& done, float seconds) { return session.Until(done, seconds); }
    void Wait(float seconds) { session.Wait(seconds); }
    void Tap(KeyCode key) { session.Tap(key); }
    bool WalkTo(Vector3 target, float seconds = 40.0f) { return session.WalkTo(target, true, seconds); }
    /// Holds the motorcycle's heading with A and D.
    void Steer(MotoController* moto, float heading)
    {
        float off = Mathf::DeltaAngle(moto->transform()->eulerAngles().y, heading);
        input->InjectKey(KeyCode::D, off > 1.5f);
        input->InjectKey(KeyCode::A, off < -1.5f);
    }
    std::string Playing(RadioManager* radio) const
    {
        AudioSource* s = radio->musicAudioSource.get();
        return s && s->clip && s->isPlaying() ? s->clip->name : "";
    }

    testsupport::LocalHttpServer server;
    engine::testing::Harness h{Lockstep()};
    InputModule* input = nullptr;
    AudioModule* audio = nullptr;
    std::string recording;
    MapSession session{h};
    std::function<void()>& each = session.eachFrame;
};

TEST_F(RideDriveListenSessionTest, RidesTheMotorcycleDrivesATractorToHighThirdAndPlaysTheFarmhouseRadio)
{
    // The map's first save places the farmer when it ends.
    ASSERT_TRUE(Until(
        []
        {
            return FarmManager::instance && !FarmManager::instance->isSaving && VehiclesChanger::Instance &&
                   VehiclesChanger::Instance->vehicles.size() >= 3;
        },
        20));
    Frame();
    VehiclesChanger* registry = VehiclesChanger::Instance.get();
    ASSERT_NE(registry, nullptr);
    VehicleStats* bike = Vehicle("Moto");
    VehicleStats* tractor = Vehicle("Trator_4x4");
    ASSERT_TRUE(bike && tractor);
    MotoController* moto = bike->motoController.get();

    // Round the farmhouse to the motorcycle and on.
    Vector3 seat = bike->enterExitPoints[0]->position();
    Vector3 out = seat - bike->transform()->position();
    out.y = 0.0f;
    ASSERT_TRUE(WalkTo({0.0f, 0.0f, -4.0f}));
    ASSERT_TRUE(WalkTo({0.0f, 0.0f, seat.z + 1.0f}));
    ASSERT_TRUE(WalkTo(seat + out.normalized() * 0.6f));
    Tap(KeyCode::E);
    ASSERT_TRUE(registry->playerInsideVehicle);
    ASSERT_EQ(registry->_nearestVehicle.get(), bike);

    // 100 m along its heading, through the gears.
    Wait(1.2f);
    const Vector3 start = bike->transform()->position();
    const float heading = bike->transform()->eulerAngles().y;
    std::set<int> gears;
    input->InjectKey(KeyCode::W, true);
    ASSERT_TRUE(Until(
        [&]
        {
            Steer(moto, heading);
            if (moto->engineSettings.currentGear > 0)
                gears.insert(moto->engineSettings.currentGear);
            return Vector3::Distance(bike->transform()->position(), start) >= 100.0f;
        },
        40));
    input->InjectKey(KeyCode::W, false);
    EXPECT_GE(gears.size(), 2u) << "through two gears at least";
    ASSERT_TRUE(Until(
        [&]
        {
            Steer(moto, heading);
            input->InjectKey(KeyCode::S, moto->bodySpeed > 1.0f);
            return moto->bodySpeed < 0.2f;
        },
        20));
    input->InjectKey(KeyCode::S, false);
    input->InjectKey(KeyCode::A, false);
    input->InjectKey(KeyCode::D, false);
    Wait(0.5f);
    const float ridden = Vector3::Distance(bike->transform()->position(), start);
    EXPECT_GT(ridden, 100.0f);
    Tap(KeyCode::E);
    ASSERT_FALSE(registry->playerInsideVehicle);
    EXPECT_FALSE(moto->enabled());

    // Back to the tractor's door and in; the high range at a standstill.
    Vector3 door = tractor->enterExitPoints[0]->position();
    Vector3 side = door - tractor->transform()->position();
    side.y = 0.0f;
    ASSERT_TRUE(WalkTo(door + side.normalized() * 0.6f, 60));
    Tap(KeyCode::E);
    ASSERT_TRUE(registry->playerInsideVehicle);
    ASSERT_EQ(registry->_nearestVehicle.get(), tractor);
    Wait(1.2f);
    SimpleVehicleController* car = tractor->vehicle.get();
    auto* sound = tractor->GetComponent<SimpleEngineSound>();
    ASSERT_NE(sound, nullptr);
    Tap(KeyCode::Alpha1);
    ASSERT_FALSE(car->isLowGear);
    ASSERT_EQ(car->currentGear, 1);

    // The null mixer pulls each frame's sound; the engine's pitch and the clunks are what it is fed.
    int clunks = 0;
    bool clunking = false;
    float lowest = 100.0f, highest = 0.0f;
    each = [&]
    {
        audio->MixForTest(800);
        const bool now = sound->gearShiftSource->isPlaying();
        clunks += now && !clunking;
        clunking = now;
        const float pitch = sound->engineSource->pitch;
        lowest = std::min(lowest, pitch);
        highest = std::max(highest, pitch);
    };
    const float idle = sound->engineSource->pitch;
    const Vector3 parked = tractor->transform()->position();
    input->InjectKey(KeyCode::W, true);
    for (int gear = 1; gear <= 3; ++gear)
    {
        Wait(gear == 1 ? 7.0f : 5.0f); // the soft start takes its time in the first
        if (gear < 3)
            Tap(KeyCode::Alpha5);
    }
    input->InjectKey(KeyCode::W, false);
    const float driven = Vector3::Distance(tractor->transform()->position(), parked);
    EXPECT_GT(driven, 20.0f);
    EXPECT_EQ(car->currentGear, 3);
    EXPECT_FALSE(car->isLowGear);
    EXPECT_EQ(clunks, 2) << "one clunk per shift";
    EXPECT_GT(highest, idle + 0.3f) << "the engine climbs from idle";
    input->InjectKey(KeyCode::S, true);
    ASSERT_TRUE(Until([&] { return car->currentSpeed < 0.5f; }, 20));
    input->InjectKey(KeyCode::S, false);
    each = nullptr;
    Wait(0.5f);
    Tap(KeyCode::E);
    ASSERT_FALSE(registry->playerInsideVehicle);

    // Into the farmhouse, to the table with the radio.
    auto* radio = GameObject::Find("/Radio")->GetComponent<RadioManager>();
    auto* farmhouse = GameObject::Find("/Farmhouse Radio")->GetComponent<Radio3D>();
    ASSERT_TRUE(radio && farmhouse);
    ASSERT_TRUE(radio->playlistLoaded());
    ASSERT_EQ(radio->musicUrls.size(), 2u);
    ASSERT_TRUE(WalkTo({1.0f, 0.0f, 1.0f}, 60));
    ASSERT_TRUE(WalkTo({-3.0f, 0.0f, 1.0f}));
    const Vector3 target = farmhouse->transform()->position();
    ASSERT_TRUE(WalkTo(target + Vector3{1.4f, 0.0f, 0.0f}));
    // Face the radio and look down at it with the mouse.
    auto* pc = Farmer()->GetComponent<PlayerController>();
    auto aim = [&]
    {
        return Until(
            [&]
            {
                Transform* eye = pc->cameraTransform.get();
                Vector3 d = target - eye->position();
                float yaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
                float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Mathf::Rad2Deg;
                float turn = Mathf::DeltaAngle(Farmer()->transform()->eulerAngles().y, yaw);
                float nod = pitch - pc->xRotation;
                if (std::fabs(turn) < 1.0f && std::fabs(nod) < 1.0f)
                {
                    input->InjectMouseDelta({0.0f, 0.0f});
                    return true;
                }
                input->InjectMouseDelta({Mathf::Clamp(turn / 0.6f, -20.0f, 20.0f), Mathf::Clamp(-nod, -10.0f, 10.0f)});
                return false;
            },
            10);
    };
    ASSERT_TRUE(aim());
    Frame();
    Tap(KeyCode::F);
    ASSERT_TRUE(Until([&] { return Playing(radio) == "clip_0"; }, 5));
    EXPECT_EQ(radio->musicAudioSource.get(), farmhouse->source.get());
    EXPECT_EQ(radio->trackInfoName->text, "Rorir Avi");
    Wait(0.5f);

    // The screen's button opens it; a click on next skips to the second song.
    auto click = [&](const char* path)
    {
        GameObject* button = GameObject::Find(path);
        ASSERT_NE(button, nullptr) << path;
        input->InjectMouseMove(UiDriver::CenterOf(button));
        Frame();
        input->InjectMouseButton(0, true);
        Frame();
        input->InjectMouseButton(0, false);
        Frame();
    };
    click("/Radio/RadioScreen/Toggle");
    ASSERT_TRUE(radio->radioPanel->activeSelf());
    click("/Radio/RadioScreen/Panel/Next");
    ASSERT_TRUE(Until([&] { return Playing(radio) == "clip_1"; }, 5));
    Wait(1.0f);
    // The clicks moved the mouse, and with it his view: back to the radio, and off.
    ASSERT_TRUE(aim());
    Frame();
    Tap(KeyCode::F);
    EXPECT_EQ(radio->trackInfoName->text, "Desligado");
    EXPECT_EQ(Playing(radio), "");
    Wait(1.0f);

    input->StopRecording();
    std::printf(
        "ride, drive, listen: %d frames, ridden %.1f m, gears %zu, driven %.1f m, clunks %d, pitch %.2f..%.2f\n",
        session.frames(), ridden, gears.size(), driven, clunks, lowest, highest);
    if (const char* out = std::getenv("LAVOURA_REPLAY_OUT"))
        std::filesystem::copy_file(recording, out, std::filesystem::copy_options::overwrite_existing);
}
} // namespace
