/*
 * Checks the mod features by loading a scene into a harness, acting on its components and stepping
 * frames until the result shows. The fixture loads the default map anew for each of its tests;
 * these call component methods, invoke button handlers or, for the ad, send clicks through the UI
 * driver. Files are never chosen by hand: a test scripts the picker's answer first, then starts
 * the import or the zip. The menu test stays outside the fixture because its download script must
 * be in the data folder before its scene loads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/GameTypes.h"
#include "engine/content/Resources.h"
#include "engine/physics/WheelCollider.h"
#include "engine/platform/Ads.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/text/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiDriver.h"
#include "implements/PlanterQuorvane.h"
#include "implements/TrailerImplementStats.h"
#include "implements/Trailler_Quorvane.h"
#include "menus/Advertising.h"
#include "menus/FileExplorer.h"
#include "menus/LoadAssetBundles.h"
#include "menus/VehicleModLoader.h"
#include "terrain/Mapa_UI.h"

using namespace engine;
namespace fs = std::filesystem;

namespace
{
// The mod content of the default map: the bay's vehicle, the modded implements, the import screen, the map
// image, the ads, and the pack label of the menu.
class ModsMapTest : public ::testing::Test
{
  protected:
    // Picker script and opened folders are static state shared between tests, so both are emptied
    // before the scene loads. A folder left over from another test would break the zip test, which
    // compares the whole list. If the load fails, the assertion keeps the test body from running.
    void SetUp() override
    {
        RegisterGameTypes();
        FilePicker::ClearScript();
        platform::ClearOpenedFolders();
        ASSERT_TRUE(h.LoadScene("Duver Odov"));
        h.Step();
    }
    // Runs after a failed assertion too, so an unused picker answer doesn't reach the next test.
    void TearDown() override
    {
        FilePicker::ClearScript();
        Random::SetSource({});
    }
    engine::testing::Harness h;
};

TEST_F(ModsMapTest, TheBaysVehicleStandsOnItsWheelsAndTheImplementsGetTheirBehaviour)
{
    GameObject* bay = GameObject::Find("Mods/ModBay");
    ASSERT_NE(bay, nullptr);
    // The loader component leaves the bay once the vehicle is built, so the wheels are looked up
    // only after that.
    ASSERT_GE(h.StepUntil([bay] { return !bay->GetComponent<VehicleModLoader>(); }, 60.0), 0);
    // Three seconds to settle, then one more in which the height may change by at most 0.01. The
    // grounded check alone would also pass for a body still sinking on its wheels.
    h.StepSeconds(3.0f);
    const float y = bay->transform()->position().y;
    h.StepSeconds(1.0f);
    EXPECT_NEAR(bay->transform()->position().y, y, 0.01f);
    auto wheels = bay->GetComponentsInChildren<WheelCollider>();
    ASSERT_EQ(wheels.size(), 4u);
    for (WheelCollider* w : wheels)
        EXPECT_TRUE(w->isGrounded()) << w->gameObject()->name();

    GameObject* trailer = GameObject::Find("Carreta_Mod");
    GameObject* planter = GameObject::Find("Plantadeira_Mod");
    ASSERT_NE(trailer, nullptr);
    ASSERT_NE(planter, nullptr);
    auto* face = trailer->GetComponent<Trailler_Quorvane>();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->wheels.size(), 2u);
    // A container: it takes grain in (the combine's route) and holds it in its record.
    ASSERT_TRUE(face->IsContainer());
    face->StockUp("Milho", 500.0f, TransferRoutes::CombineToTrailer);
    ASSERT_NE(face->Stats(), nullptr);
    EXPECT_FLOAT_EQ(face->Stats()->seedType->seedStock, 500.0f);
    auto* sower = planter->GetComponent<PlanterQuorvane>();
    ASSERT_NE(sower, nullptr);
    EXPECT_NE(sower->rayPos.get(), nullptr);
    EXPECT_EQ(sower->planterNozzle.size(), 5u);
    EXPECT_EQ(sower->TargetColors.size(), 4u);
    // Each is drawn by its imported model.
    EXPECT_GT(trailer->transform()->Find("Modelo")->childCount(), 0);
    EXPECT_GT(planter->transform()->Find("Modelo")->childCount(), 0);
}

TEST_F(ModsMapTest, TheImportScreenListsAPickedVehicleAndZipsTwoFiles)
{
    auto* screen = GameObject::Find("ModScreen")->GetComponent<FileExplorer>();
    ASSERT_NE(screen, nullptr);
    // The answer must be queued before ImportGLB asks the picker for a file.
    FilePicker::Script({(fs::path(Resources::ContentDir()) / "mods" / "trator_mod.glb").string()});
    screen->ImportGLB();
    ASSERT_GE(h.StepUntil([screen] { return screen->statusLabel->text == "<color=green>Modelo carregado!"; }), 0);
    h.Step();
    int rows = 0;
    for (Transform* r : screen->contentTreeView->children())
        rows += r->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(rows, 26);
    EXPECT_EQ(screen->objectNames.size(), 26u);
    // Importing again lists both trees, and the row template is still there to make them.
    FilePicker::Script({(fs::path(Resources::ContentDir()) / "mods" / "trator_mod.glb").string()});
    screen->ImportGLB();
    // Waits on the name count, 26 + 26 = 52, because the label may still show the success text of
    // the first import and would end the wait too early.
    ASSERT_GE(h.StepUntil([screen] { return screen->objectNames.size() == 52u; }), 0);
    h.Step();
    rows = 0;
    // A row marked for destruction can still be a child of the list, so it is left out along with
    // the inactive ones.
    for (Transform* r : screen->contentTreeView->children())
        rows += r->gameObject()->activeSelf() && !r->gameObject()->destroyPending() ? 1 : 0;
    EXPECT_EQ(rows, 52);

    const fs::path folder = fs::path(h.dataDir()) / "para_zip";
    fs::create_directories(folder);
    std::ofstream(folder / "a.txt") << "a";
    std::ofstream(folder / "b.txt") << "b";
    screen->zipFileName->SetText("mods");
    FilePicker::Script({(folder / "a.txt").string(), (folder / "b.txt").string()});
    screen->OpenMultipleFilePicker();
    h.StepSeconds(6.0f);
    EXPECT_TRUE(fs::exists(folder / "mods.zip"));
    // Comparing the whole list also proves that the folder was opened just once.
    EXPECT_EQ(platform::openedFolders(), std::vector<std::string>{folder.string()});
}

TEST_F(ModsMapTest, TheMapScreenShowsTheSplatAndTogglesALayer)
{
    auto* map = GameObject::Find("MapScreen")->GetComponent<Mapa_UI>();
    ASSERT_NE(map, nullptr);
    map->GetSplat();
    ASSERT_NE(map->mapaUI->texture, nullptr);
    // One call has to bring the flag to 0, so the test relies on the layer being on after the
    // load.
    map->SetMaterialPropertie("_LayerR");
    EXPECT_EQ(map->_material->GetInt("_LayerR"), 0);
}

TEST_F(ModsMapTest, TheScreensOpenFromTheirButtons)
{
    GameObject* screen = GameObject::Find("ModScreen");
    GameObject* panel = screen->transform()->Find("Panel")->gameObject();
    EXPECT_FALSE(panel->activeSelf());
    // Invoking onClick tests the button's wiring only; it would pass even if something covered the
    // button.
    screen->transform()->Find("Open")->gameObject()->GetComponent<Button>()->onClick.Invoke();
    EXPECT_TRUE(panel->activeSelf());
    FilePicker::Script({(fs::path(Resources::ContentDir()) / "mods" / "carreta_mod.glb").string()});
    panel->transform()->Find("ImportGlb")->gameObject()->GetComponent<Button>()->onClick.Invoke();
    auto* explorer = screen->GetComponent<FileExplorer>();
    ASSERT_GE(h.StepUntil([explorer] { return explorer->statusLabel->text == "<color=green>Modelo carregado!"; }), 0);
    panel->transform()->Find("Close")->gameObject()->GetComponent<Button>()->onClick.Invoke();
    EXPECT_FALSE(panel->activeSelf());

    GameObject* map = GameObject::Find("MapScreen");
    map->transform()->Find("Open")->gameObject()->GetComponent<Button>()->onClick.Invoke();
    EXPECT_TRUE(map->transform()->Find("Panel")->gameObject()->activeSelf());
    // GetSplat isn't called here, so the texture has to come from opening the screen.
    EXPECT_NE(map->GetComponent<Mapa_UI>()->mapaUI->texture, nullptr);
    map->transform()->Find("Panel/LayerB")->gameObject()->GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(map->GetComponent<Mapa_UI>()->_material->GetInt("_LayerB"), 0);
}

TEST_F(ModsMapTest, TheAdControlShowsAnAdThreeSecondsLaterClosedByFechar)
{
    ASSERT_NE(ShowAds::Instance.get(), nullptr);
    h.StepSeconds(1.0f);
    // A fixed seed makes random draws repeat from run to run.
    Random::InitState(7);
    // The phone's "Anúncio" app, clicked as a player does: no other app may cover it.
    GameObject* phone = GameObject::Find("PhoneUI");
    ASSERT_NE(phone, nullptr);
    Transform* app = phone->transform()->Find("Phone/AdsApp");
    ASSERT_NE(app, nullptr);
    UiDriver driver(h.runtime());
    ASSERT_TRUE(driver.Click(phone->transform()->Find("PhoneButton")->gameObject()));
    ASSERT_TRUE(driver.Click(app->gameObject())) << "the ad app is the top-most element at its centre";
    // Stops 0.1 s short of the three seconds to prove that no ad comes early; the wait after it
    // sets no tight upper limit.
    h.StepSeconds(2.9f);
    EXPECT_EQ(AdPlaceholder::Current(), nullptr);
    ASSERT_GE(h.StepUntil([] { return AdPlaceholder::Current() != nullptr; }), 0);
    AdPlaceholder::Current()->Close();
    h.Step();
    EXPECT_EQ(AdPlaceholder::Current(), nullptr);
}

TEST(ModsMenuTest, TheMenuShowsThePacksProgressWhenAScriptPlaysADownload)
{
    RegisterGameTypes();
    engine::testing::Harness h;
    fs::create_directories(fs::path(h.dataDir()) / "asset_packs");
    std::ofstream(fs::path(h.dataDir()) / "asset_packs" / "dellmoorbundlesmain.json") << R"({"progress": [0.25, 0.5]})";
    ASSERT_TRUE(h.LoadScene("Menu"));
    // Two frames must show the first value and not yet the second: 0.25 reads "25,0%", with a
    // decimal comma, while 0.5 would read "50,0%" and fail.
    h.Step(2);
    auto* label = GameObject::Find("Interface/PackLabel")->GetComponent<Text>();
    EXPECT_EQ(label->text, "Baixando dellmoorbundlesmain: 25,0%");
}
} // namespace
