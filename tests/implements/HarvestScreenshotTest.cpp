// The combine cutting the ripe corn of field 3 on the default map, pouring into the grain trailer beside it.
#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "crops/GrassManager.h"
#include "engine/content/Resources.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "implements/Harvest.h"
#include "implements/HitchModule.h"
#include "implements/TrailerImplementStats.h"
#include "implements/Trailler_Quorvane.h"
#include "player/PlayerController.h"
#include "tests/support/Screenshot.h"

using namespace engine;

namespace
{
/// The ground's height under a point (field 3 rolls).
float GroundAt(float x, float z)
{
    // The ray starts at height 60 and runs 120 down, so it finds ground between 60 and -60; where
    // it meets no terrain the height counts as 0.
    RayHit hit;
    return Physics::Raycast({x, 60.0f, z}, Vector3::down(), hit, 120.0f, LayerMask::GetMask({"Terrain"})) ? hit.point.y
                                                                                                          : 0.0f;
}

// Gives null when the template does not load; the object keeps the template's pose, unrotated, at
// the given point.
GameObject* Spawn(const char* name, Vector3 at)
{
    auto tpl = Resources::Load<Template>(std::string("templates/") + name);
    return tpl ? Instantiate(*tpl, at, Quaternion::identity()) : nullptr;
}
} // namespace

// The stages build on each other: the coupled header cuts a lane, the trailer then runs beside the
// moving combine, and the picture is taken where both have stopped.
TEST(HarvestScreenshot, TheCombineCutsRipeCornAndPoursIntoTheTrailerAlongside)
{
    RegisterGameTypes();
    engine::testing::Harness h(testsupport::DrawingHarness());
    Camera* cam = testsupport::OpenFieldsToPhotograph(h);
    ASSERT_NE(cam, nullptr);

    // The combine at the south edge of field 3, heading north into the corn, its header coupled.
    GameObject* combine = Spawn("Colheitadeira_Graos", {-200.0f, GroundAt(-200.0f, -104.0f), -104.0f});
    ASSERT_NE(combine, nullptr);
    combine->GetComponent<Rigidbody>()->isKinematic = true;
    auto* harvest = combine->GetComponent<Harvest>();
    auto* module = combine->GetComponentInChildren<HitchModule>(true);
    h.Step();
    GameObject* header = Spawn("Plataforma_Graos", module->hitchFixedPos->position());
    header->GetComponent<Rigidbody>()->isKinematic = true;
    h.Step(2);
    // The same call couples and uncouples, so it is made once, after the header has had frames to
    // settle at the hitch point.
    module->AutoAttachDetach();
    ASSERT_GE(h.StepUntil([&] { return module->isHitched && !module->isHitchingInProgress; }), 0);
    ASSERT_TRUE(harvest->HeaderFitted());
    harvest->SetCanHarvest(true);
    harvest->TurnOnOffRotatables(true);
    // A first pass opens a lane of stubble on the combine's spout side, where the trailer will run.
    auto moveTo = [&](Vector3 at)
    {
        // The caller's height is overwritten, so passing y as 0 is fine and the combine follows
        // the rolling ground.
        at.y = GroundAt(at.x, at.z);
        combine->transform()->SetPosition(at);
    };
    harvest->ToggleTubeGrain(); // the auger swings out meanwhile
    for (float z = -104.0f; z < -76.0f; z += 0.12f)
    {
        moveTo({-206.0f, 0.0f, z});
        h.Step();
    }
    EXPECT_GT(harvest->seedType().seedStock, 0.0f) << "the first pass filled the tank";
    // Set only after the check above, so that pouring does not depend on how much the first pass
    // cut.
    harvest->seedType().seedStock = 3000.0f;
    moveTo({-200.0f, 0.0f, -98.0f});

    // The trailer rides beside it with its bed under the spout's tip.
    GameObject* trailer = Spawn("Carreta_Graos", {-195.0f, 0.6f, -100.0f});
    trailer->GetComponent<Rigidbody>()->isKinematic = true;
    auto* load = trailer->GetComponent<TrailerImplementStats>();
    const float before = load->seedType->seedStock;
    for (int i = 0; i < 90; ++i)
    {
        // The combine moves first, so the tip read below belongs to this frame; 90 frames of 0.1 m
        // take it from z -98 to about -89.
        moveTo(combine->transform()->position() + Vector3{0.0f, 0.0f, 0.1f});
        const Vector3 tip = harvest->RayDropPoint->position();
        // The bed's middle lies 3.7 m behind the trailer's origin: with the tip at z -95 the
        // origin goes to -91.3 and the bed comes under the spout.
        trailer->transform()->SetPosition({tip.x, GroundAt(tip.x, tip.z) + 0.6f, tip.z + 3.7f});
        h.Step();
    }
    EXPECT_GT(load->seedType->seedStock, before) << "the spout pours into the trailer";
    EXPECT_TRUE(harvest->particleDeploy->enabled()) << "the grain stream shows";

    cam->SetEnabled(true);
    if (auto* farmer = FindObjectOfType<PlayerController>())
        farmer->SetEnabled(false);
    // Taken from the combine's final position, so the view must be set after the drive.
    const Vector3 target = combine->transform()->position() + Vector3(-3.0f, 1.2f, 1.0f);
    cam->transform()->SetPosition(target + Vector3(-9.0f, 3.5f, 11.0f));
    cam->transform()->LookAt(target);
    h.Step(2);

    Texture2D shot;
    ASSERT_TRUE(testsupport::Photograph(h, "combine_harvesting.png", shot));
    // Nothing is moved after the picture, so points on the models still project to the pixels that
    // show them.
    const Color tank = testsupport::MeanAround(
        shot, cam->WorldToScreenPoint(combine->transform()->TransformPoint({-1.3f, 3.9f, -1.0f})));
    const Color bed = testsupport::MeanAround(
        shot, cam->WorldToScreenPoint(trailer->transform()->TransformPoint({-1.1f, 1.2f, -3.7f})));
    // Yellow needs strong red with blue well under green: 0.8, 0.7, 0.2 passes, an even grey fails
    // the second check.
    EXPECT_GT(tank.r, 0.5f) << "the combine's yellow grain tank";
    EXPECT_LT(tank.b, tank.g - 0.2f);
    EXPECT_GT(bed.r, bed.g + 0.25f) << "the trailer's red side";
}
