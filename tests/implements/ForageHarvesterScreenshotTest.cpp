// The forage harvester on the default map chopping the edge of the corn field into the forage trailer parked
// on the headland beside it.
#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "crops/GrassManager.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Toast.h"
#include "implements/Ensiladeira.h"
#include "implements/HitchModule.h"
#include "implements/TrailerImplementStats.h"
#include "implements/Trailler_Quorvane.h"
#include "player/PlayerController.h"
#include "tests/support/MapSession.h"
#include "tests/support/Screenshot.h"

using namespace engine;

TEST(ForageHarvesterScreenshot, TheHarvesterChopsCornIntoTheTrailerOnTheHeadland)
{
    RegisterGameTypes();
    engine::testing::Harness h(testsupport::DrawingHarness());
    Camera* cam = testsupport::OpenFieldsToPhotograph(h);
    ASSERT_NE(cam, nullptr);
    ASSERT_GE(h.StepUntil([] { return FindObjectOfType<Ensiladeira>() != nullptr; }), 0);
    Ensiladeira* harvester = FindObjectOfType<Ensiladeira>();
    Trailler_Quorvane* trailer = nullptr;
    // The forage trailer by the corn field (another stands by the silage bunker).
    auto away = [&](const Trailler_Quorvane* t)
    { return Vector3::Distance(t->transform()->position(), harvester->transform()->position()); };
    for (Trailler_Quorvane* t : FindObjectsOfType<Trailler_Quorvane>())
        if (t->gameObject()->name().rfind("Carreta_Forragem", 0) == 0 && (!trailer || away(t) < away(trailer)))
            trailer = t;
    VehicleStats* tractor = MapSession::Vehicle("Trator_4x2");
    ASSERT_TRUE(harvester && trailer && tractor);

    // The tractor in the lane along the corn's edge, the trailer 4.5 m to its right, the harvester mounted.
    const Vector3 eye = trailer->transform()->position();
    auto ground = [](float x, float z)
    {
        RayHit hit;
        Physics::Raycast({x, 60.0f, z}, Vector3::down(), hit, 120.0f, LayerMask::GetMask({"Terrain"}));
        return hit.point.y;
    };
    Transform* body = tractor->transform();
    tractor->GetComponent<Rigidbody>()->isKinematic = true;
    auto moveTo = [&](float z) { body->SetPositionAndRotation({eye.x - 4.5f, ground(eye.x - 4.5f, z) + 0.5f, z}, {}); };
    moveTo(eye.z - 16.0f);
    h.Step();
    auto* module = tractor->GetComponentInChildren<HitchModule>(true);
    harvester->transform()->SetPositionAndRotation(module->hitchFixedPos->position(), body->rotation());
    h.Step(2);
    module->AutoAttachDetach();
    ASSERT_GE(h.StepUntil([&] { return module->isHitched && !module->isHitchingInProgress; }), 0);
    tractor->vehicle->isActive = true;
    harvester->StartOpening();
    ASSERT_GE(h.StepUntil([&] { return harvester->working; }), 0) << "it works once unfolded";

    // Forward at about 3 m/s past the trailer; the forage goes in.
    SeedType& load = *trailer->GetComponent<TrailerImplementStats>()->seedType;
    for (float z = eye.z - 16.0f; z < eye.z - 2.0f; z += 0.05f)
    {
        moveTo(z);
        h.Step();
    }
    ASSERT_EQ(ProductName(load), "Silage_Milho");
    ASSERT_GT(load.seedStock, 50.0f) << "chopped forage in the trailer";
    // As after a morning of passes, so the load shows above the sides' lower edge.
    load.seedStock = 2400.0f;
    trailer->UpdateFillPlane();
    h.Step();

    ASSERT_GE(h.StepUntil([] { return engine::Toast::current().empty() && engine::Toast::pendingCount() == 0; }), 0);
    cam->SetEnabled(true);
    if (auto* farmer = FindObjectOfType<PlayerController>())
        farmer->SetEnabled(false);
    // From behind, over the chopped band: the spout arches over to the trailer alongside.
    cam->transform()->SetPosition(body->position() + Vector3(3.0f, 6.5f, -12.5f));
    cam->transform()->LookAt(body->position() + Vector3(2.5f, 1.5f, -1.0f));
    h.Step(2);
    Texture2D shot;
    ASSERT_TRUE(testsupport::Photograph(h, "forage_harvester_chopping.png", shot));
    auto at = [&](Transform* t, Vector3 local)
    { return testsupport::MeanAround(shot, cam->WorldToScreenPoint(t->TransformPoint(local))); };
    Transform* chopper = harvester->transform();
    const Color spout = at(chopper, {1.5f, 2.0f, -0.8f});
    const Color bed = at(trailer->transform(), {0.0f, 1.3f, -3.0f});
    const Color band = at(chopper, {1.5f, -0.5f, -4.0f});
    EXPECT_GT(spout.g, spout.r + 0.1f) << "the green spout standing up: " << spout.r << " " << spout.g << " "
                                       << spout.b;
    EXPECT_GT(bed.g, bed.r + 0.1f) << "green forage in the bed: " << bed.r << " " << bed.g << " " << bed.b;
    EXPECT_GT(bed.g, bed.b + 0.25f);
    EXPECT_GT(band.r, band.b) << "bare soil behind the harvester: " << band.r << " " << band.g << " " << band.b;
    EXPECT_LT(band.r, 0.5f) << "no standing corn on the chopped band";
}
