#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameTypes.h"
#include "engine/content/Resources.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "menus/FileExplorer.h"
#include "menus/VehicleModLoader.h"
#include "terrain/Mapa_UI.h"
#include "tests/support/Screenshot.h"

using namespace engine;
namespace fs = std::filesystem;

namespace
{
// The import screen with the shipped vehicle's tree, and the map screen's splat image, as a player sees them
// (LAVOURA_KEEP_SHOTS keeps "mods_import_tree.png" and "mods_map_image.png").
TEST(ModsScreenshot, ImportTreeAndMapImage)
{
    RegisterGameTypes();
    FilePicker::ClearScript();
    engine::testing::Harness h(testsupport::DrawingHarness());
    auto* render = h.runtime().GetModule<RenderModule>();
    ASSERT_TRUE(render && render->hasGpu()) << "no OpenGL context on SDL_VIDEODRIVER=offscreen";
    ASSERT_TRUE(h.LoadScene("Duver Odov"));
    h.Step(2);

    GameObject::Find("ModScreen")->transform()->Find("Panel")->gameObject()->SetActive(true);
    auto* screen = GameObject::Find("ModScreen")->GetComponent<FileExplorer>();
    FilePicker::Script({(fs::path(Resources::ContentDir()) / "mods" / "trator_mod.glb").string()});
    screen->ImportGLB();
    ASSERT_GE(h.StepUntil([screen] { return screen->statusLabel->text == "<color=green>Modelo carregado!"; }), 0);
    h.Step(2);
    Texture2D tree;
    ASSERT_TRUE(testsupport::Photograph(h, "mods_import_tree.png", tree));
    // The depth-0 row in the gradient's first colour stands where the tree begins.
    const Color first = testsupport::MeanAround(tree, Vector3(230, 720 - 214, 0), 2);
    EXPECT_GT(first.r, 0.8f);
    EXPECT_GT(first.g, 0.6f);
    GameObject::Find("ModScreen")->transform()->Find("Panel")->gameObject()->SetActive(false);

    // The bay's vehicle on its wheels, the modded trailer and planter by the yard.
    GameObject* bay = GameObject::Find("Mods/ModBay");
    // Drawing every frame is slow on the software renderer: longer frames (the physics keeps its own step).
    for (int i = 0; i < 400 && bay->GetComponent<VehicleModLoader>(); ++i)
        h.Step(1, 0.1f);
    ASSERT_EQ(bay->GetComponent<VehicleModLoader>(), nullptr);
    h.Step(20, 0.1f);
    GameObject* eye = GameObject::Create("Olho");
    auto* cam = eye->AddComponent<Camera>();
    cam->depth = 10;
    eye->transform()->SetPosition(bay->transform()->position() + Vector3(5.5f, 2.5f, -5.5f));
    eye->transform()->LookAt(bay->transform()->position() + Vector3(0, 1, 0));
    h.Step(2);
    Texture2D vehicle;
    ASSERT_TRUE(testsupport::Photograph(h, "mods_vehicle_bay.png", vehicle));
    eye->transform()->SetPosition(Vector3(44, 5, 7));
    eye->transform()->LookAt(Vector3(32, 0.5f, 7));
    h.Step(2);
    Texture2D implements;
    ASSERT_TRUE(testsupport::Photograph(h, "mods_implements.png", implements));
    Destroy(eye);

    auto* map = GameObject::Find("MapScreen")->GetComponent<Mapa_UI>();
    GameObject::Find("MapScreen")->transform()->Find("Panel")->gameObject()->SetActive(true);
    map->GetSplat();
    h.Step(2);
    Texture2D image;
    ASSERT_TRUE(testsupport::Photograph(h, "mods_map_image.png", image));
    map->SetMaterialPropertie("_LayerG");
    h.Step(2);
    Texture2D noGreen;
    ASSERT_TRUE(testsupport::Photograph(h, "mods_map_image_no_green.png", noGreen));
    // The yellow block left of the road (a sown field) loses its green with the layer.
    const Vector3 field(425, 720 - 270, 0);
    EXPECT_GT(testsupport::MeanAround(image, field, 10).g, 0.8f);
    EXPECT_LT(testsupport::MeanAround(noGreen, field, 10).g, 0.1f);
}
} // namespace
