// Flattening points and the auto planter on the flat test field.
#include <gtest/gtest.h>

#include "engine/storage/SaveFile.h"
#include <cmath>

#include "PlanterFixture.h"
#include "crops/FieldPoints.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"

using engine::GameObject;
using engine::Vector3;

namespace
{
class CropPointsTest : public PlanterFixture
{
  protected:
    // TireDieCultures is the option the tests below switch; with it off, a point bends nothing.
    CropPointsTest() { farm->gameData.TireDieCultures = true; }

    void Plant(Vector3 p, int stage = 3)
    {
        CultureData r;
        r.name = "Soja";
        r.pos = p;
        r.curStage = stage;
        // The whole list is copied, extended and set again, so plants from earlier calls stay. The
        // index is rebuilt afterwards for the lookups by position.
        std::vector<CultureData> all = crops->Records();
        all.push_back(r);
        crops->SetRecords(all);
        crops->BuildIndex();
    }
    Vector3 RotationOf(Vector3 p) const
    {
        const CultureData* r = crops->Find(p);
        // With no plant at p the result is {-1, -1, -1}, which can't pass for one of the rotations
        // that the tests name.
        return r ? r->rot : Vector3{-1, -1, -1};
    }
    // Compares Euler angles as plain vectors, in degrees: 0.05 is the length of the difference,
    // and 360 doesn't count as 0.
    static bool Near(Vector3 a, Vector3 b) { return (a - b).magnitude() < 0.05f; }
    /// A flattening point on its own object, with the next check half a second from now.
    FlatCulturePoint* Point(Vector3 at, float yaw, SimpleVehicleController* vehicle)
    {
        GameObject* g = GameObject::Create("Flat Point");
        g->transform()->SetPosition(at);
        g->transform()->SetRotation(engine::Quaternion::Euler(0.0f, yaw, 0.0f));
        auto* p = g->AddComponent<FlatCulturePoint>();
        p->vehicleController = vehicle;
        p->useInPlayerControl = vehicle == nullptr;
        p->checkInterval = static_cast<float>(engine::Time::time) + 0.5f;
        return p;
    }
    // The mesh is centred on the object: center x 1.25 with size 2.5 spans x 0 to 2.5.
    GameObject* Box(Vector3 center, Vector3 size)
    {
        GameObject* g = GameObject::Create("Auto Plantio");
        g->transform()->SetPosition(center);
        g->AddComponent<engine::MeshFilter>()->SetMesh(engine::MeshPrimitives::Box(size));
        g->AddComponent<engine::MeshRenderer>();
        return g;
    }
    // Counts soy at stage 7 only, the stage the auto planter sows at. Plants from Plant stand at
    // stage 3 by default and aren't counted.
    std::size_t SoyAtSeven() const
    {
        std::size_t n = 0;
        for (const CultureData& r : crops->Records())
            n += r.name == "Soja" && r.curStage == 7;
        return n;
    }
};

TEST_F(CropPointsTest, APointBendsPlantsOnlyUnderADrivenVehicleAtOneKilometreAnHourOrOnFootWithTheOptionOn)
{
    struct Row
    {
        const char* what;
        bool vehicle, driven;
        float kmh;
        bool option, bends;
    };
    const Row rows[] = {
        {"0.9 km/h", true, true, 0.9f, true, false},      {"1 km/h", true, true, 1.0f, true, true},
        {"not driven", true, false, 5.0f, true, false},   {"on foot", false, false, 0.0f, true, true},
        {"option off", false, false, 0.0f, false, false},
    };
    GameObject* car = GameObject::Create("Car");
    auto* controller = car->AddComponent<SimpleVehicleController>();
    float x = -80.0f;
    for (const Row& r : rows)
    {
        // Each row gets a spot of its own, x -75, -70 and so on to -55, so a plant bent in one row
        // isn't read in the next.
        const Vector3 at{x += 5.0f, 0.0f, 20.0f};
        Plant(at);
        farm->gameData.TireDieCultures = r.option;
        FlatCulturePoint* p = Point(at, 0.0f, r.vehicle ? controller : nullptr);
        // The loop passes the check due at 0.5 s. Both controller values are set again before each
        // step, so whatever the controller does to them in a step doesn't carry over.
        for (int i = 0; i < 45; ++i) // 0.75 s
        {
            controller->isActive = r.driven;
            controller->currentSpeed = r.kmh;
            h.Step();
        }
        // An untouched plant reads {270, 0, 0}; another rotation counts as bent.
        EXPECT_EQ(!Near(RotationOf(at), {270, 0, 0}), r.bends) << r.what;
        engine::Destroy(p->gameObject());
    }
}

TEST_F(CropPointsTest, ASpotBendsByHalfFromHalfASecondAndLiesFlatTwoSecondsLaterUnlessTheOptionGoesOff)
{
    for (bool optionStays : {true, false})
    {
        const Vector3 at{optionStays ? -30.0f : -20.0f, 0.0f, 20.0f};
        Plant(at);
        farm->gameData.TireDieCultures = true;
        FlatCulturePoint* p = Point(at, 90.0f, nullptr);
        // 0.4 s stops short of the check at 0.5 s, and the 0.15 s that follow bring the time to
        // 0.55, just past it.
        h.StepSeconds(0.4f);
        EXPECT_TRUE(Near(RotationOf(at), {270, 0, 0})) << "not before half a second";
        h.StepSeconds(0.15f);
        // The first bend adds 45 to x, from 270 to 315, and y takes the point's yaw of 90.
        ASSERT_TRUE(Near(RotationOf(at), {315, 90, 0})) << RotationOf(at).x << " " << RotationOf(at).y;
        // The point walks on and turns; the second bend comes back to the first spot with the new heading.
        p->transform()->SetPosition(at + Vector3{0, 0, 10.0f});
        p->transform()->SetRotation(engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
        if (!optionStays)
            farm->gameData.TireDieCultures = false;
        // 0.55 + 2.1 = 2.65 s, past the second bend, which is due two seconds after the first.
        // There x reads 270 again, and only the heading of 180 tells the plant from an untouched
        // one.
        h.StepSeconds(2.1f);
        if (optionStays)
            EXPECT_TRUE(Near(RotationOf(at), {270, 180, 0})) << RotationOf(at).x << " " << RotationOf(at).y;
        else
            EXPECT_TRUE(Near(RotationOf(at), {315, 90, 0})) << "switched off in the wait";
        engine::Destroy(p->gameObject());
        h.Step();
    }
}

TEST_F(CropPointsTest, TheAutoPlanterFillsItsBoxOnAOneMetreGridWithBothEndsIncluded)
{
    struct Row
    {
        Vector3 center, size;
        // The second box spans x 10.0 to 10.6 and z 0 to 2, so x 10 with z 0, 1 and 2 makes 3
        // plants.
        std::size_t plants;
        float firstX;
    };
    // 2.5 × 1 m: x 0, 1, 2 and z 0, 1; a box 0.6 m wide gives one row at its lower x.
    for (Row r : {Row{{1.25f, 0.5f, 0.5f}, {2.5f, 0.02f, 1.0f}, 6, 0.0f},
                  Row{{10.3f, 0.5f, 1.0f}, {0.6f, 0.02f, 2.0f}, 3, 10.0f}})
    {
        // Emptied for each box, so the count below holds this box's plants only.
        crops->SetRecords({});
        GameObject* box = Box(r.center, r.size);
        h.Step();
        auto* planter = box->AddComponent<AutoPlanter>();
        // No step runs between AddComponent and PlantNow, so the renderer is handed over here and
        // doesn't depend on the component's start-up.
        planter->m_MeshRenderer = box->GetComponent<engine::MeshRenderer>();
        EXPECT_EQ(planter->PlantNow(), static_cast<int>(r.plants));
        EXPECT_EQ(SoyAtSeven(), r.plants);
        const std::optional<Vector3> corner =
            crops->FindClosestPoint({r.firstX, 0.0f, r.center.z - r.size.z / 2.0f}, 0.1f);
        EXPECT_TRUE(corner.has_value()) << "the lower corner is planted";
        engine::Destroy(box);
        h.Step();
    }
}

TEST_F(CropPointsTest, TheAutoPlanterSowsOnceOnTheMapsFirstStartAndNeverRefillsAHarvestedSpot)
{
    // First start: the store's load found no crop file. The plants come after it and go on file.
    ASSERT_TRUE(crops->startedWithoutFile());
    // The box spans 0 to 3 on both axes, which gives 4 × 4 = 16 plants with both ends included.
    GameObject* box = Box({1.5f, 0.5f, 1.5f}, {3.0f, 0.02f, 3.0f});
    box->AddComponent<AutoPlanter>();
    ASSERT_GE(h.StepUntil([&] { return crops->loadDone() && SoyAtSeven() > 0; }, 30.0), 0)
        << crops->loadDone() << " " << SoyAtSeven();
    EXPECT_EQ(SoyAtSeven(), 16u);
    // The test hasn't called SaveCultureData yet, so the file has to come from the first start
    // itself.
    ASSERT_TRUE(engine::SaveFile::FileExists(crops->CultureFilePath()));

    // A spot is harvested and the map saved; the next start has a new store and a new planter.
    crops->BuildIndex();
    // The 0.1 m radius takes the corner plant alone, as its neighbours are a metre away: 16
    // becomes 15.
    crops->RemoveCulture({0.0f, 0.0f, 0.0f}, 0.1f, 0, nullptr, nullptr, true);
    ASSERT_EQ(SoyAtSeven(), 15u);
    ASSERT_TRUE(crops->SaveCultureData());
    engine::Destroy(crops->gameObject());
    engine::Destroy(box);
    h.Step();
    // SoyAtSeven reads through crops, so the pointer has to move to the new store before anything
    // is counted.
    crops = GameObject::Create("Crops")->AddComponent<GrassManager>();
    box = Box({1.5f, 0.5f, 1.5f}, {3.0f, 0.02f, 3.0f});
    box->AddComponent<AutoPlanter>();
    crops->StartCoroutine(crops->LoadCulture());
    ASSERT_GE(h.StepUntil([&] { return crops->loadDone(); }, 30.0), 0);
    // Five more steps after the load give the new planter time to sow, so the 15 shows that it
    // held back.
    h.Step(5);
    EXPECT_EQ(SoyAtSeven(), 15u);
    EXPECT_FALSE(crops->FindClosestPoint({0.0f, 0.0f, 0.0f}, 0.1f)) << "the harvested spot stays bare";
}
} // namespace
