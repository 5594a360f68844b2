/*
 * Builds small GLB models in memory, hands them to a mod bay as files and checks the vehicle that
 * comes out. Bay writes the bytes to disk, puts a body, a GLTFLoader and a VehicleModLoader on one
 * object and passes the loaded model to CallbackModeloLoaded. A finished build takes both loaders
 * off the bay, which is the signal Built waits for; a failed build leaves them there. The last two
 * tests need no model file: one measures a wheel mesh, the other switches on implement objects of
 * each type.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/assets/GlbWriter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "implements/PlanterQuorvane.h"
#include "implements/Trailler_Quorvane.h"
#include "menus/ModModels.h"
#include "menus/ModNodes.h"
#include "menus/VehicleModLoader.h"

using namespace engine;
namespace fs = std::filesystem;

namespace
{
using Bytes = std::vector<std::uint8_t>;

// A model with the required nodes, one wheel of the given name, and the optional parts asked for.
Bytes Model(const std::string& wheelName, bool wheels = true, bool collider = true, bool config = false,
            bool configComplete = true)
{
    GlbWriter w;
    if (wheels)
        w.AddNode(wheelName, w.AddNode("WHEELS_VQX"), Vector3(0.8f, 0.4f, 1.0f), Quaternion::identity(), Vector3::one(),
                  w.AddWheel(0.4f, 0.3f));
    if (collider)
        w.AddNode("COLLIDER_VQX", -1, Vector3(0, 1, 0), Quaternion::identity(), Vector3::one(),
                  w.AddBox(Vector3(1, 1, 2)));
    if (config)
    {
        const int c = w.AddNode("GAMECONFIG_VQX");
        w.AddNode("ENGINE", c);
        w.AddNode("DRIVETRAIN", c);
        // Without SETTINGS the config group is present but incomplete, which stops the build,
        // whereas a model with no GAMECONFIG_VQX at all still builds.
        if (configComplete)
            w.AddNode("SETTINGS", c);
    }
    return w.Build();
}

class VehicleModLoaderTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        h.NewScene();
        GameObject* ground = GameObject::Create("Chão");
        // Centre at -0.5 and height 1 put the top face at y = 0, the level the settling check
        // relies on.
        ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
        ground->AddComponent<BoxCollider>()->size = Vector3(200, 1, 200);
    }
    // The mod bay: a body with a model loader and the body builder; the model comes from a file.
    VehicleModLoader* Bay(const Bytes& model, const Vector3& at = Vector3(0, 0.3f, 0), float yaw = 0.0f)
    {
        // count keeps file names apart within a test. Tests that build several bays also read it
        // for spacing before the call raises it, so the first bay stands at x = 0 and the second
        // at x = 10.
        const fs::path file = fs::path(h.dataDir()) / ("modelo" + std::to_string(count++) + ".glb");
        // The stream is a temporary that closes at the end of this statement, so the whole file is
        // on disk before the loader opens it.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(model.data()), static_cast<std::streamsize>(model.size()));
        GameObject* bay = GameObject::Create("Mod Bay");
        bay->transform()->SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
        bay->AddComponent<Rigidbody>();
        auto* loader = bay->AddComponent<GLTFLoader>();
        auto* vml = bay->AddComponent<VehicleModLoader>();
        vml->gLTFLoader = loader;
        vml->wheelColliders = GameObject::Create("Rodas", bay->transform());
        vml->hookVqx = GameObject::Create("Gancho", bay->transform())->transform();
        // The callback can outlive the component, so it holds a Ref and checks it instead of
        // keeping the raw pointer.
        Ref<VehicleModLoader> ref = vml;
        h.Step();
        loader->DownloadModelFromFile(file.string(),
                                      [ref](GameObject* m)
                                      {
                                          if (VehicleModLoader* v = ref.get())
                                              v->CallbackModeloLoaded(m);
                                      });
        // Tests read the kinematic flag, the mass and the driver head right after Bay returns, so
        // the build has to be under way once this frame is over.
        h.Step();
        return vml;
    }
    // Takes the object and not the loader, because a successful build destroys the loader and
    // would leave the caller's pointer dangling. A negative result from StepUntil counts as not
    // built within the limit of 60.
    bool Built(GameObject* bay)
    {
        return h.StepUntil([bay] { return !bay->GetComponent<VehicleModLoader>(); }, 60.0) >= 0;
    }
    engine::testing::Harness h;
    int count = 0;
};

TEST_F(VehicleModLoaderTest, TheVehicleModelBecomesABodyOnItsWheels)
{
    VehicleModLoader* vml = Bay(modmodels::Vehicle());
    GameObject* bay = vml->gameObject();
    Rigidbody* body = bay->GetComponent<Rigidbody>();
    EXPECT_TRUE(body->isKinematic) << "kinematic while the build runs";
    EXPECT_FLOAT_EQ(body->mass, 2500.0f);
    Transform* hook = bay->transform()->Find("Gancho");
    // Read before the build runs on, since the hook moves during it and the glide is measured from
    // here.
    const Vector3 hookStart = hook->position();
    ASSERT_TRUE(Built(bay));
    EXPECT_EQ(bay->GetComponent<GLTFLoader>(), nullptr);
    EXPECT_FALSE(body->isKinematic);

    Transform* rodas = bay->transform()->Find("Rodas");
    ASSERT_EQ(rodas->childCount(), 4);
    EXPECT_EQ(rodas->GetChild(0)->gameObject()->name(), "FL|pneu|dianteiro|r=0,40");
    auto* front = rodas->GetChild(0)->gameObject()->GetComponent<WheelCollider>();
    // Children 0 and 2 are compared because their radii differ, 0.4 against 0.7; one radius used
    // for all wheels would fail here.
    auto* rear = rodas->GetChild(2)->gameObject()->GetComponent<WheelCollider>();
    EXPECT_NEAR(front->radius, 0.4f, 1e-3f);
    EXPECT_NEAR(rear->radius, 0.7f, 1e-3f);
    Transform* pivot = rodas->GetChild(0)->Find("pivot");
    ASSERT_NE(pivot, nullptr);
    EXPECT_EQ(pivot->childCount(), 1);
    EXPECT_EQ(pivot->GetChild(0)->gameObject()->name(), "FL|pneu|dianteiro|r=0,40");

    // The model is taken as the bay's last child, so anything the build parents to the bay after
    // the model would break this lookup.
    Transform* model = bay->transform()->GetChild(bay->transform()->childCount() - 1);
    for (const char* part : {"COLLIDER_VQX/Collider Body", "COLLIDER_VQX/Collider Cab"})
    {
        GameObject* g = model->Find(part)->gameObject();
        ASSERT_NE(g->GetComponent<MeshCollider>(), nullptr) << part;
        EXPECT_TRUE(g->GetComponent<MeshCollider>()->convex);
        EXPECT_FALSE(g->GetComponent<MeshRenderer>()->enabled());
    }
    auto* trigger = bay->GetComponent<SphereCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
    EXPECT_EQ(trigger->center, Vector3(0, 0.5f, 0));
    auto* lamp = model->Find("LIGHTS_VQX/Farol E")->gameObject()->GetComponent<MeshRenderer>();
    EXPECT_NEAR(lamp->material()->GetColor("_EmissionColor").r, 1.0f, 1e-5f);
    EXPECT_TRUE(body->centerOfMassIsSet());
    // The hook glided 3 % of the remaining way each frame for 1.5 s.
    const Vector3 target = model->Find("HOOK_VQX")->position();
    // A share of the distance, so it does not depend on where the model puts its hook. At 60
    // frames a second 1.5 s is 90 frames; 0.97 to the power 90 is about 0.064, so the hook ends
    // about 94 % of the way.
    const float moved = Vector3::Distance(hookStart, hook->position()) / Vector3::Distance(hookStart, target);
    EXPECT_NEAR(moved, 1.0f - std::pow(0.97f, 90.0f), 0.01f);

    // Physics takes the body: it settles on its wheels, not through the ground.
    h.StepSeconds(4.0f);
    // Two heights one second apart must agree, which a body still falling would fail; the lower
    // bound then rules out one at rest far below the ground's top.
    const float y = bay->transform()->position().y;
    h.StepSeconds(1.0f);
    EXPECT_NEAR(bay->transform()->position().y, y, 0.01f);
    EXPECT_GT(y, -0.2f);
    for (Transform* w : rodas->children())
        EXPECT_TRUE(w->gameObject()->GetComponent<WheelCollider>()->isGrounded()) << w->gameObject()->name();
}

TEST_F(VehicleModLoaderTest, BuildFailuresStopAtTheirStepAndKeepBothLoaders)
{
    const struct
    {
        const char* what;
        Bytes model;
        // Wheel objects left behind show how far the build got. The config group and the split of
        // the wheel name come before the first object is made (0), while the number in the fourth
        // field and the collider node come after it (1).
        int wheelObjects;
    } cases[] = {
        {"no WHEELS_VQX", Model("", false), 0},
        {"no COLLIDER_VQX", Model("a|b|c|k=1", true, false), 1},
        {"GAMECONFIG_VQX without SETTINGS", Model("a|b|c|k=1", true, true, true, false), 0},
        {"wheel name without |", Model("roda"), 0},
        {"fourth field k=abc", Model("a|b|c|k=abc"), 1},
        {"fourth field k", Model("a|b|c|k"), 1},
        {"fourth field =x", Model("a|b|c|=x"), 1},
    };
    for (const auto& c : cases)
    {
        // Clears the errors of the previous case, so the count at the end belongs to this one.
        h.ClearLog();
        VehicleModLoader* vml = Bay(c.model, Vector3(float(count) * 10.0f, 0.3f, 0));
        GameObject* bay = vml->gameObject();
        // A failed build gives no signal to wait for, so the test lets a fixed time pass and then
        // looks at what remains.
        h.StepSeconds(3.0f);
        EXPECT_NE(bay->GetComponent<VehicleModLoader>(), nullptr) << c.what;
        EXPECT_NE(bay->GetComponent<GLTFLoader>(), nullptr) << c.what;
        // The body stays kinematic, so a half-built vehicle does not drop under gravity.
        EXPECT_TRUE(bay->GetComponent<Rigidbody>()->isKinematic) << c.what;
        EXPECT_EQ(bay->transform()->Find("Rodas")->childCount(), c.wheelObjects) << c.what;
        EXPECT_GE(h.CountLog(LogKind::Error), 1) << c.what;
    }
}

TEST_F(VehicleModLoaderTest, DecimalCommaAndPointBothBuild)
{
    for (const char* name : {"a|b|c|k=0,35", "a|b|c|k=0.35"})
    {
        VehicleModLoader* vml = Bay(Model(name), Vector3(float(count) * 10.0f, 0.3f, 0));
        EXPECT_TRUE(Built(vml->gameObject())) << name;
    }
    // A finished build does not show which number was read, so the parser is also asked directly:
    // both spellings must give 0.35, not 0 or 35.
    float v = 0;
    EXPECT_TRUE(modnodes::ReadKeyNumber("k=0,35", v));
    EXPECT_FLOAT_EQ(v, 0.35f);
    EXPECT_TRUE(modnodes::ReadKeyNumber("k=0.35", v));
    EXPECT_FLOAT_EQ(v, 0.35f);
}

TEST_F(VehicleModLoaderTest, AMissingDriverHeadIsMadeAtTheWorldOffset)
{
    // The 90 degree turn tells a world offset from a local one: the head is expected at (2.645,
    // 1.366, 3.72), and an offset turned with the bay would land elsewhere in x and z.
    VehicleModLoader* vml = Bay(Model("a|b|c|k=1"), Vector3(3, 0.3f, 4), 90.0f);
    GameObject* bay = vml->gameObject();
    Transform* head = bay->transform()->Find("DRIVERHEAD_VQX");
    ASSERT_NE(head, nullptr);
    EXPECT_LT(Vector3::Distance(head->position(), Vector3(3 - 0.355f, 0.3f + 1.066f, 4 - 0.28f)), 1e-4f);
    EXPECT_TRUE(Built(bay));
    // Without a hook node the build ends about a second after the hook routine starts.
}

TEST_F(VehicleModLoaderTest, WheelRadiusFollowsTheMeshAndItsScale)
{
    GameObject* wheel = GameObject::Create("Roda");
    wheel->AddComponent<MeshFilter>()->SetMesh(MeshPrimitives::Box(Vector3(0.3f, 0.9f, 0.9f)));
    wheel->transform()->SetLocalScale(Vector3(1, 2, 1));
    // The box is 0.9 high and doubled along y, so it measures 1.8 and its radius is 0.9; ignoring
    // the scale would give 0.45.
    EXPECT_NEAR(VehicleModLoader::GetWheelRadius(*wheel->transform()), 0.9f, 1e-5f);
}

TEST_F(VehicleModLoaderTest, ImplementTypesAddTheirBehaviour)
{
    using T = ImplementsModLoader::ImplmentType;
    // Trailler adds the trailer behaviour, both planter types add the planter one, and the other
    // five must add neither.
    const struct
    {
        T type;
        bool trailer, planter;
    } cases[] = {{T::Trailler, true, false}, {T::Plow, false, false},         {T::Railling, false, false},
                 {T::Planter, false, true},  {T::DirectPlanter, false, true}, {T::Blade, false, false},
                 {T::Spray, false, false},   {T::Harvest, false, false}};
    for (const auto& c : cases)
    {
        GameObject* go = GameObject::Create("Implemento");
        // The type is set while the object is inactive, so it is already in place when activation
        // lets the component run.
        go->SetActive(false);
        go->AddComponent<ImplementsModLoader>()->implmentType = c.type;
        go->SetActive(true);
        h.Step();
        EXPECT_EQ(go->GetComponent<Trailler_Quorvane>() != nullptr, c.trailer) << static_cast<int>(c.type);
        EXPECT_EQ(go->GetComponent<PlanterQuorvane>() != nullptr, c.planter) << static_cast<int>(c.type);
    }
}
} // namespace
