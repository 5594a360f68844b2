#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

#include "../support/MapSession.h"
#include "app/GameTypes.h"
#include "crops/GrassGPUInstancer.h"
#include "crops/GrassManager.h"
#include "crops/GrassTrampleController.h"
#include "crops/TrampleMask.h"
#include "engine/input/InputModule.h"
#include "engine/math/Mathf.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "engine/text/Random.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiDriver.h"
#include "menus/MenuConfigs.h"
#include "terrain/MudSystem.h"
#include "vehicles/SimpleSkidmarks.h"
#include "vehicles/SimpleVehicleController.h"
#include "vehicles/VehiclesChanger.h"

using namespace engine;

namespace
{
// A look at the world on the default map, played through the keyboard and the mouse: the farmer gets into
// the 4x2 tractor and drives it across the grass, through the mud patch, over the dirt track to field 2 and
// into the young soy; the grass bends and rises, the ruts go, the soy is laid down. Then he opens the menu,
// picks the preset "Médio" and grass density 3, and reloads the map. The input is recorded; with
// LAVOURA_REPLAY_OUT set the recording is copied there (the replay the app tests play).
class LookDayTest : public ::testing::Test
{
  protected:
    LookDayTest()
    {
        RegisterGameTypes();
        PlayerPrefs::DeleteAll();
        QualitySettings::Reset();
        input = h.runtime().GetModule<InputModule>();
        recording = h.dataDir() + "/look_day.jsonl";
        EXPECT_TRUE(s.OpenRecorded(recording, 11));
    }
    ~LookDayTest() override
    {
        PlayerPrefs::DeleteAll();
        QualitySettings::Reset();
    }

    void Frame() { s.Frame(); }
    bool Until(const std::function<bool()>& done, float seconds) { return s.Until(done, seconds); }
    void Wait(float seconds) { s.Wait(seconds); }
    void Tap(KeyCode key) { s.Tap(key); }
    GameObject* Farmer() const { return s.Farmer(); }
    VehicleStats* Tractor() const { return MapSession::Vehicle("Trator_4x2"); }
    bool WalkTo(Vector3 target) { return s.WalkTo(target); }
    bool DriveTo(Transform* car, Vector3 target, const std::function<void()>& each = {})
    {
        return s.DriveTo(car, target, each);
    }

    engine::testing::Harness h;
    MapSession s{h};
    InputModule* input = nullptr;
    std::string recording;
    int uiFrames = 0; ///< frames the interface driver stepped on its own
};

TEST_F(LookDayTest, ATractorPressesGrassMudAndSoyThenTheFarmerPicksMedioAndDenserGrassAndReloads)
{
    ASSERT_TRUE(Until([] { return VehiclesChanger::Instance && !VehiclesChanger::Instance->vehicles.empty(); }, 2));
    Wait(0.6f);
    GrassGPUInstancer* grass = GrassGPUInstancer::Instance.get();
    ASSERT_NE(grass, nullptr);
    ASSERT_EQ(grass->builds(), 1);
    const int sparse = grass->instanceCount;
    GrassTrampleController* trample = GrassTrampleController::Instance.get();
    MudSystem* mud = MudSystem::instance.get();
    ASSERT_TRUE(trample && mud);

    VehicleStats* tractor = Tractor();
    ASSERT_NE(tractor, nullptr);
    Vector3 door = tractor->enterExitPoints[0]->position();
    Vector3 out = door - tractor->transform()->position();
    out.y = 0.0f;
    ASSERT_TRUE(WalkTo(door + out.normalized() * 0.6f));
    Tap(KeyCode::E);
    ASSERT_TRUE(VehiclesChanger::Instance->playerInsideVehicle);
    Wait(1.2f);
    Tap(KeyCode::Alpha5);
    Tap(KeyCode::Alpha5);
    Transform* car = tractor->transform();
    auto* marks = tractor->GetComponent<SimpleSkidmarks>();
    std::set<std::string> grounds;
    auto note = [&]
    {
        for (const std::string& g : marks->wheelsSoil)
            if (!g.empty())
                grounds.insert(g);
    };

    // Across the grass south of the yard: the blades behind the tractor lie down.
    ASSERT_TRUE(DriveTo(car, {12, 0, -12}, note));
    ASSERT_TRUE(DriveTo(car, {11, 0, -22}, note));
    const Vector3 grassSpot = marks->wheels[0]->transform()->position();
    const Vector2 grassUV = trample->WorldToMaskUV(grassSpot);
    EXPECT_LT(TrampleMask::ValueAt(*trample->maskTexture, grassUV), 0.5f) << "bent under the wheels";

    // Through the mud: ruts behind it.
    float deepest = 0.0f;
    auto ruts = [&]
    {
        note();
        for (std::size_t i = 0; i < mud->vertices().size(); ++i)
            deepest = std::min(deepest, mud->vertices()[i].y - mud->originalVertices()[i].y);
    };
    ASSERT_TRUE(DriveTo(car, {11, 0, -42}, ruts));
    EXPECT_LT(deepest, -0.02f) << "the wheels pressed ruts into the mud";
    EXPECT_TRUE(grounds.count("Mud")) << "the tyres read the mud";

    // Over the dirt track and into the young soy of field 2.
    ASSERT_TRUE(DriveTo(car, {30, 0, -58}, note));
    ASSERT_TRUE(DriveTo(car, {52, 0, -84}, note));
    input->InjectKey(KeyCode::W, false);
    input->InjectKey(KeyCode::S, true);
    ASSERT_TRUE(Until([&] { return tractor->vehicle->currentSpeed < 0.5f; }, 20));
    input->InjectKey(KeyCode::S, false);
    const Vector3 parked = car->position();
    EXPECT_TRUE(grounds.count("NormalDirt")) << "the tyres read the dirt track";
    EXPECT_TRUE(grounds.count("PlanterDirt")) << "and the field";
    EXPECT_TRUE(grounds.count("Grass1"));
    int bent = 0;
    for (const CultureData& c : GrassManager::Instance->Records())
        bent += std::fabs(Mathf::DeltaAngle(c.rot.x, -15.0f)) < 1.0f;
    EXPECT_GT(bent, 0) << "the soy under the wheels lies at -15 degrees";

    Wait(11.0f);
    EXPECT_EQ(mud->pendingRestores(), 0u);
    EXPECT_EQ(mud->vertices(), mud->originalVertices()) << "the ruts were gone 10 s after the last push";
    EXPECT_FLOAT_EQ(TrampleMask::ValueAt(*trample->maskTexture, grassUV), 1.0f) << "and the grass stood again";

    // The menu: preset "Médio" (two steps from "Baixo"), grass density 3, saved, then the map again.
    UiDriver ui(h.runtime(), h.frameSeconds());
    Tap(KeyCode::E);
    ASSERT_FALSE(VehiclesChanger::Instance->playerInsideVehicle);
    Tap(KeyCode::Escape);
    GameObject* panel = GameObject::Find("MapMenu/Settings");
    ASSERT_TRUE(panel && panel->activeInHierarchy());
    auto click = [&](const char* path)
    {
        GameObject* target = GameObject::Find(std::string("MapMenu/Settings/") + path);
        ASSERT_NE(target, nullptr) << path;
        EXPECT_TRUE(ui.Click(target)) << path;
        uiFrames += 2;
    };
    click("Preset");
    click("Preset");
    auto* menu = GameObject::Find("MapMenu")->GetComponent<MenuConfigs>();
    EXPECT_EQ(menu->pressetLabels->text, "Preset: <color=yellow>Médio</color>");
    Slider* density = GameObject::Find("MapMenu/Settings/Densidade")->GetComponent<Slider>();
    const Vector2 mid = UiDriver::CenterOf(density->gameObject());
    const float width = density->GetComponent<RectTransform>()->GetScreenRect().width;
    ui.ClickAt({mid.x + width * (3.0f / 5.0f - 0.5f), mid.y});
    uiFrames += 2;
    EXPECT_FLOAT_EQ(density->value(), 3.0f);
    click("SalvarGrama");
    EXPECT_EQ(PlayerPrefs::GetInt("GrassDensity"), 3);
    click("RecarregarMapa");
    ASSERT_TRUE(Until(
        [&]
        {
            return GrassGPUInstancer::Instance && GrassGPUInstancer::Instance.get() != grass &&
                   GrassGPUInstancer::Instance->builds() == 1;
        },
        30))
        << "the map came back and built its grass";
    Wait(0.5f);

    // The reload saved the game first: the tractor is back where it was parked, not at the yard.
    VehicleStats* again = Tractor();
    ASSERT_NE(again, nullptr);
    EXPECT_LT(Vector3::Distance(again->transform()->position(), parked), 3.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("GraphicsPresset"), 3);
    EXPECT_FLOAT_EQ(QualitySettings::renderScale, 1.0f);
    EXPECT_EQ(QualitySettings::antiAliasing, 4);
    EXPECT_TRUE(QualitySettings::shadows);
    EXPECT_EQ(QualitySettings::shadowResolution, 512);
    EXPECT_EQ(GrassGPUInstancer::Instance->grassPerSquareMeter, 3);
    const int dense = GrassGPUInstancer::Instance->instanceCount;
    EXPECT_GT(dense, sparse * 5 / 2) << "denser grass after the reload";

    input->StopRecording();
    std::printf("look day: %d frames, grounds %zu, mud rut %.3f m, soy bent %d, blades %d -> %d\n",
                s.frames() + uiFrames, grounds.size(), deepest, bent, sparse, dense);
    if (const char* out = std::getenv("LAVOURA_REPLAY_OUT"))
        std::filesystem::copy_file(recording, out, std::filesystem::copy_options::overwrite_existing);
}
} // namespace
