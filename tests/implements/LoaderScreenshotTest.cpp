// The front-loader tractor of the default map lifting a full bucket of silage beside the bunker.
#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "implements/FrontLoader.h"
#include "player/PlayerController.h"
#include "tests/support/MapSession.h"
#include "tests/support/Screenshot.h"

using namespace engine;

TEST(LoaderScreenshot, TheLoaderLiftsAFullBucketOfSilage)
{
    RegisterGameTypes();
    engine::testing::Harness h(testsupport::DrawingHarness());
    ASSERT_TRUE(testsupport::OpenDefaultMapToPhotograph(h));
    h.StepSeconds(1.0f);
    // The farmer's camera is ours to place.
    if (auto* farmer = FindObjectOfType<PlayerController>())
        farmer->SetEnabled(false);
    VehicleStats* tractor = MapSession::Vehicle("Trator_Carregador");
    ASSERT_NE(tractor, nullptr) << "the loader tractor stands south of the bunker";
    auto* loader = tractor->GetComponentInChildren<FrontLoader>();
    ASSERT_NE(loader, nullptr);
    FillPlaneCollect* bucket = loader->fillPlaneCollect.get();

    // Driven, the bucket full and the arms raised halfway, the bucket tipped back to hold its load.
    tractor->vehicle->isActive = true;
    bucket->seedType.seedName = "Silage_Milho";
    bucket->seedType.seedStock = bucket->capacity;
    loader->basePart.currentAngle = -10.0f;
    loader->frontPart.currentAngle = 10.0f;
    loader->loaderPart.currentAngle = -10.0f;
    for (FrontLoader::LoaderPart* p : {&loader->basePart, &loader->frontPart, &loader->loaderPart})
        FrontLoader::HandlePartControl(*p, 0.0f);
    h.Step(3);
    EXPECT_GT(bucket->transform()->position().y - tractor->transform()->position().y, 2.0f) << "lifted";

    // From the front left, above the bucket, to see into it.
    Transform* body = tractor->transform();
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    cam->transform()->SetPosition(body->TransformPoint({-6.0f, 6.0f, 9.5f}));
    cam->transform()->LookAt(body->TransformPoint({0.0f, 1.8f, 2.2f}));
    h.Step(2);
    Texture2D shot;
    ASSERT_TRUE(testsupport::Photograph(h, "loader_full_bucket.png", shot));
    // The silage heaped in the bucket, and the yellow arm beside it.
    const Color load = testsupport::MeanAround(
        shot, cam->WorldToScreenPoint(bucket->fillPlane->transform()->position() + Vector3(0, 0.3f, 0)));
    EXPECT_GT(load.g, load.b + 0.1f) << "olive silage in the bucket";
    Transform* arm = loader->frontPart.partTransform->Find("Link L");
    ASSERT_NE(arm, nullptr);
    const Color yellow = testsupport::MeanAround(shot, cam->WorldToScreenPoint(arm->position()), 2);
    EXPECT_GT(yellow.r, yellow.b + 0.2f) << "the loader's yellow arm";
}
