#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../support/MapSession.h"
#include "app/GameTypes.h"
#include "engine/content/Resources.h"
#include "engine/physics/WheelCollider.h"
#include "engine/platform/Ads.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Screen.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "implements/HitchModule.h"
#include "implements/HitchPoints.h"
#include "implements/SiloManager.h"
#include "implements/TrailerImplementStats.h"
#include "implements/Trailler_Quorvane.h"
#include "menus/FileExplorer.h"
#include "menus/VehicleModLoader.h"
#include "terrain/Mapa_UI.h"

using namespace engine;
namespace fs = std::filesystem;

namespace
{
/// Follows the line through `from` along `dir` with the throttle held until done(); forward, or backing up with
/// the rear toward the line's far end.
bool Follow(MapSession& s, Transform* body, Vector3 from, Vector3 dir, bool reverse, const std::function<bool()>& done,
            float seconds)
{
    s.input().InjectKey(KeyCode::W, true);
    bool ok = s.Until(
        [&]
        {
            if (done())
                return true;
            const Vector3 p = body->position();
            const Vector3 to = from + dir * (Vector3::Dot(p - from, dir) + 7.0f) - p;
            const float yaw = body->eulerAngles().y + (reverse ? 180.0f : 0.0f);
            float error = Mathf::DeltaAngle(yaw, std::atan2(to.x, to.z) * Mathf::Rad2Deg);
            // Backing up, the wheel turns the tail the other way.
            error = reverse ? -error : error;
            s.input().InjectKey(KeyCode::D, error > 2.0f);
            s.input().InjectKey(KeyCode::A, error < -2.0f);
            return false;
        },
        seconds);
    s.input().InjectKey(KeyCode::W, false);
    s.input().InjectKey(KeyCode::D, false);
    s.input().InjectKey(KeyCode::A, false);
    return ok;
}

bool Stop(MapSession& s, SimpleVehicleController* car)
{
    s.input().InjectKey(KeyCode::S, true);
    bool ok = s.Until([&] { return car->currentSpeed < 0.5f; }, 20.0f);
    s.input().InjectKey(KeyCode::S, false);
    s.Wait(0.5f);
    return ok;
}

/// The middle of the immediate-mode button with this text, in screen points (y up), or nothing.
std::optional<Vector2> GuiButton(const std::string& text)
{
    for (const GuiItem& item : GUI::items())
        if (item.kind == GuiItemKind::Button && item.text == text)
            return Vector2{item.rect.x + item.rect.width * 0.5f,
                           static_cast<float>(Screen::height) - (item.rect.y + item.rect.height * 0.5f)};
    return std::nullopt;
}

// A mods morning on the default map, through the keyboard and the mouse only. The menu shows the asset pack
// coming in (a script in the data folder plays the download). On the map the farmer takes the two-wheel-drive
// tractor up through the silage bunker to the modded trailer, backs onto it and couples it, tows it into the
// bay of the mod shed's silo and fills it with corn (the soy after it is refused); then, on foot at the mod
// bay, finds the mod tractor standing on its wheels, imports its .glb on the import screen (the picker answers
// from the data folder), sees its tree, zips two files under a typed name, switches a layer off on the map
// screen and opens the phone's ad app, whose ad comes 3 s later and is closed by "Fechar". The input is
// recorded; with LAVOURA_REPLAY_OUT set the recording is copied there (the replay the app tests play).
TEST(ModsDayTest, PackImportZipTrailerCoupledAndFilledMapLayerAndAnAd)
{
    RegisterGameTypes();
    engine::testing::Harness h;
    MapSession s(h);
    FilePicker::ClearScript();
    platform::ClearOpenedFolders();
    const fs::path data = h.dataDir();
    fs::create_directories(data / "asset_packs");
    std::ofstream(data / "asset_packs" / "dellmoorbundlesmain.json") << R"({"progress": [0.1, 0.25, 0.456, 0.8, 1.0]})";
    const fs::path zipFolder = data / "para_zip";
    fs::create_directories(zipFolder);
    std::ofstream(zipFolder / "leia-me.txt") << "Trator de mod\n";
    std::ofstream(zipFolder / "notas.txt") << "rodas FL FR RL RR\n";
    const std::string glb = (fs::path(Resources::ContentDir()) / "mods" / "trator_mod.glb").string();
    {
        nlohmann::json picks = nlohmann::json::array(
            {nlohmann::json::array({glb}),
             nlohmann::json::array({(zipFolder / "leia-me.txt").string(), (zipFolder / "notas.txt").string()})});
        std::ofstream(data / "file_picker.json") << picks.dump();
    }
    const std::string recording = (data / "mods_day.jsonl").string();
    ASSERT_TRUE(s.OpenRecorded(recording, 17, "Menu"));

    // The menu: the pack's progress on its label, then "Jogar".
    Text* packLabel = MapSession::Find("/Interface/PackLabel")->GetComponent<Text>();
    ASSERT_TRUE(s.Until([&] { return packLabel->text == "Baixando dellmoorbundlesmain: 45,6%"; }, 2));
    ASSERT_TRUE(s.Until([&] { return packLabel->text == "Baixando dellmoorbundlesmain: 100,0%"; }, 2));
    s.Wait(0.5f);
    s.Click(MapSession::Find("/Interface/PlayButton"));
    ASSERT_TRUE(s.Until([] { return VehiclesChanger::Instance && !VehiclesChanger::Instance->vehicles.empty(); }, 20));
    s.Wait(1.0f);
    VehiclesChanger* registry = VehiclesChanger::Instance.get();
    VehicleStats* tractor = MapSession::Vehicle("Trator_4x2");
    GameObject* trailerObject = GameObject::Find("Carreta_Mod");
    auto* silo = MapSession::Find("/Silo do Galpão de Mods")->GetComponent<SiloManager>();
    ASSERT_TRUE(tractor && trailerObject && silo);
    auto* trailer = trailerObject->GetComponent<Trailler_Quorvane>();
    auto* stats = trailerObject->GetComponent<TrailerImplementStats>();
    ASSERT_TRUE(trailer && stats && trailer->IsContainer());
    HitchModule* hitch = tractor->GetComponentInChildren<HitchModule>(true);
    SimpleVehicleController* car = tractor->vehicle.get();
    Transform* body = tractor->transform();

    // Into the tractor, north through the silage bunker, past the modded trailer and round onto its line.
    ASSERT_TRUE(s.WalkTo({1.0f, 0.0f, -0.5f}));
    ASSERT_TRUE(s.GetIn(*tractor));
    s.Wait(1.2f);
    const Vector3 eye = trailerObject->transform()->position();
    s.Tap(KeyCode::Alpha5);
    s.Tap(KeyCode::Alpha5);
    ASSERT_TRUE(Follow(
        s, body, {12, 0, 2}, {0, 0, 1}, false, [&] { return body->position().z > eye.z + 6.0f; }, 90));
    ASSERT_TRUE(Follow(
        s, body, {eye.x, 0, eye.z}, {0, 0, 1}, false, [&] { return body->position().z > eye.z + 32.0f; }, 60));
    ASSERT_TRUE(Stop(s, car));
    for (int i = 0; i < 8 && !car->isReverse; ++i)
        s.Tap(KeyCode::Alpha4);
    ASSERT_TRUE(car->isReverse);
    ASSERT_TRUE(Follow(
        s, body, {eye.x, 0, eye.z + 40.0f}, {0, 0, -1}, true,
        [&] { return hitch->hitchPoint.get() == trailerObject->GetComponent<HitchPoints>(); }, 60))
        << "the tractor backs up to the trailer's eye";
    ASSERT_TRUE(Stop(s, car));
    s.Tap(KeyCode::E);
    ASSERT_FALSE(registry->playerInsideVehicle);

    // Beside the drawbar, the interact press on the eye couples it.
    Transform* at = trailerObject->transform();
    ASSERT_TRUE(s.WalkTo(at->TransformPoint({2.2f, 0.0f, -1.0f})));
    ASSERT_TRUE(s.WalkTo(at->TransformPoint({1.6f, 0.0f, 0.3f})));
    ASSERT_TRUE(s.LookAt(at->position()));
    s.Tap(KeyCode::F);
    ASSERT_TRUE(s.Until([&] { return trailer->controller.get() == car; }, 3.0f)) << "the trailer is coupled";

    // Towed north into the silo's bay; its panel fills the trailer with corn, and the soy after it is refused.
    ASSERT_TRUE(s.GetIn(*tractor));
    s.Wait(1.2f);
    for (int i = 0; i < 8 && car->isReverse; ++i)
        s.Tap(KeyCode::Alpha5);
    ASSERT_FALSE(car->isReverse);
    ASSERT_TRUE(Follow(
        s, body, {eye.x, 0, eye.z}, {0, 0, 1}, false, [&] { return silo->trailerToStockDown.get() == trailer; }, 60));
    ASSERT_TRUE(Stop(s, car));
    ASSERT_EQ(silo->trailerToStockDown.get(), trailer) << "stopped with the trailer in the bay";
    s.Click(MapSession::Find("/SiloModUI/Painel/Grão 0"));
    ASSERT_TRUE(s.Until([&] { return !silo->deploy; }, 20)) << "the corn runs out";
    EXPECT_EQ(ProductName(*stats->seedType), "Milho");
    EXPECT_FLOAT_EQ(stats->seedType->seedStock, 1500.0f);
    s.Click(MapSession::Find("/SiloModUI/Painel/Grão 1"));
    EXPECT_TRUE(
        s.Until([] { return Toast::current() == "<color=red>O trailer já contém outro tipo de grão!</color>"; }, 8))
        << Toast::current();
    EXPECT_FLOAT_EQ(stats->seedType->seedStock, 1500.0f) << "no soy in the corn";
    std::printf("mods day: trailer filled, frame %d\n", s.frames());
    s.Tap(KeyCode::E);
    ASSERT_FALSE(registry->playerInsideVehicle);

    // On foot to the mod bay: the mod tractor stands on its four wheels.
    GameObject* bay = MapSession::Find("/Mods/ModBay");
    const Vector3 bayAt = bay->transform()->position();
    ASSERT_TRUE(s.WalkTo(body->position() + Vector3{-3.0f, 0.0f, 0.0f}, true));
    ASSERT_TRUE(s.WalkTo({bayAt.x + 5.0f, 0.0f, bayAt.z + 6.0f}, true, 60));
    ASSERT_TRUE(s.LookAt(bayAt));
    EXPECT_EQ(bay->GetComponent<VehicleModLoader>(), nullptr) << "built";
    auto wheels = bay->GetComponentsInChildren<WheelCollider>();
    ASSERT_EQ(wheels.size(), 4u);
    for (WheelCollider* w : wheels)
        EXPECT_TRUE(w->isGrounded()) << w->gameObject()->name();

    // The import screen: the vehicle .glb and its tree, then two files zipped under a typed name.
    auto* screen = MapSession::Find("/ModScreen")->GetComponent<FileExplorer>();
    s.Click(MapSession::Find("/ModScreen/Open"));
    s.Click(MapSession::Find("/ModScreen/Panel/ImportGlb"));
    ASSERT_TRUE(s.Until([&] { return screen->statusLabel->text == "<color=green>Modelo carregado!"; }, 5));
    s.Wait(0.5f);
    EXPECT_EQ(screen->objectNames.size(), 26u);
    s.Click(MapSession::Find("/ModScreen/Panel/ZipName"));
    s.input().InjectText("trator_mod");
    s.Frame();
    s.Wait(0.2f);
    ASSERT_EQ(screen->zipFileName->text(), "trator_mod");
    s.Click(MapSession::Find("/ModScreen/Panel/Zip"));
    ASSERT_TRUE(s.Until([] { return !platform::openedFolders().empty(); }, 8)) << "the folder opens after the zip";
    EXPECT_TRUE(fs::exists(zipFolder / "trator_mod.zip"));
    EXPECT_EQ(platform::openedFolders(), std::vector<std::string>{zipFolder.string()});
    s.Wait(0.5f);
    s.Click(MapSession::Find("/ModScreen/Panel/Close"));

    // The map screen: the splat image, its green layer switched off.
    auto* map = MapSession::Find("/MapScreen")->GetComponent<Mapa_UI>();
    s.Click(MapSession::Find("/MapScreen/Open"));
    ASSERT_NE(map->mapaUI->texture, nullptr);
    s.Click(MapSession::Find("/MapScreen/Panel/LayerG"));
    EXPECT_EQ(map->_material->GetInt("_LayerG"), 0);
    s.Wait(0.5f);
    s.Click(MapSession::Find("/MapScreen/Panel/Close"));

    // The phone's ad app: an ad 3 s later, closed by "Fechar".
    s.Click(MapSession::Find("/PhoneUI/PhoneButton"));
    s.Click(MapSession::Find("/PhoneUI/Phone/AdsApp"));
    const int asked = s.frames();
    ASSERT_TRUE(s.Until([] { return AdPlaceholder::Current() != nullptr; }, 6));
    EXPECT_GE(s.frames() - asked, 180) << "not before 3 s";
    s.Wait(0.5f);
    std::optional<Vector2> close = GuiButton("Fechar");
    ASSERT_TRUE(close);
    s.input().InjectMouseMove(*close);
    s.Frame();
    s.input().InjectMouseButton(0, true);
    s.Frame();
    s.input().InjectMouseButton(0, false);
    ASSERT_TRUE(s.Until([] { return AdPlaceholder::Current() == nullptr; }, 2)) << "closed by Fechar";
    s.Click(MapSession::Find("/PhoneUI/Phone/Close"));
    s.Wait(0.5f);

    s.input().StopRecording();
    std::printf("mods day: %d frames\n", s.frames());
    if (const char* outFile = std::getenv("LAVOURA_REPLAY_OUT"))
        fs::copy_file(recording, outFile, fs::copy_options::overwrite_existing);
}
} // namespace
