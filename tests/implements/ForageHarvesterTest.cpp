// The forage harvester on the flat test field: its press sequence, the chop cadence and radius, the
// forage it blows into the trailer beside it, and the trailer search.
#include <gtest/gtest.h>

#include "PlanterFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Time.h"
#include "implements/Ensiladeira.h"
#include "implements/FixedImplementsQuorvane.h"
#include "implements/HitchModule.h"
#include "implements/IHitchConnectable.h"
#include "world/StateAnimator.h"

using engine::GameObject;
using engine::Vector3;

namespace
{
// Puts a harvester and a forage trailer on the planter fixture's field, already coupled to an
// active driver, so each test starts folded and one press from opening. Positions are set by hand,
// so distance covered, time passed and trailer range can be varied separately.
class ForageHarvesterTest : public PlanterFixture
{
  protected:
    ForageHarvesterTest()
    {
        harvester = Spawn("Ensiladeira", {-20.0f, 0.55f, -60.0f})->GetComponent<Ensiladeira>();
        // Kinematic bodies stay where they are put: gravity and contacts cannot shift them, and
        // the only travel the harvester sees is what a test gives it through SetPosition.
        harvester->GetComponent<engine::Rigidbody>()->isKinematic = true;
        // 4 m to the harvester's side and 4 m ahead of it, near enough for its trailer search.
        trailer = Spawn("Carreta_Forragem", {-16.0f, 0.6f, -56.0f});
        trailer->GetComponent<engine::Rigidbody>()->isKinematic = true;
        h.Step();
        driver = tractor->vehicle.get();
        // The controller is assigned directly instead of backing up and hitching, so the tractor's
        // own hitch module takes no part in this coupling.
        harvester->implementsQuorvane->controller = driver;
        driver->isActive = true;
        h.Step();
    }
    // A reference to the trailer's live load, so writing through it changes what the harvester
    // finds there.
    SeedType& Load() { return *trailer->GetComponent<TrailerImplementStats>()->seedType; }
    /// Corn plants on a 0.7 m grid around a point (rows along x and z), indexed for the machines.
    std::size_t Corn(Vector3 centre, float half)
    {
        // The float steps may or may not reach the last row at +half, so tests compare against the
        // returned size rather than a computed count. A half of 4 gives 12 rows a side, 144
        // plants.
        std::vector<CultureData> records;
        for (float x = -half; x <= half; x += 0.7f)
            for (float z = -half; z <= half; z += 0.7f)
            {
                CultureData r;
                r.name = "Milho";
                r.pos = centre + Vector3{x, 0.0f, z};
                r.pos.y = 0.0f;
                r.curStage = 5;
                records.push_back(r);
            }
        crops->SetRecords(records);
        crops->BuildIndex();
        return records.size();
    }
    // A failed ASSERT here leaves only this helper; the calling test carries on.
    void Open()
    {
        PressWork();
        ASSERT_GE(h.StepUntil([&] { return harvester->working; }, 30.0), 0);
    }
    // The point under the ray origin, not the machine's root, dropped to height 0 where Corn()
    // plants; the chop radius is measured from it.
    Vector3 Ground() const
    {
        Vector3 p = harvester->rayPos->position();
        return {p.x, 0.0f, p.z};
    }

    Ensiladeira* harvester = nullptr;
    GameObject* trailer = nullptr;
    SimpleVehicleController* driver = nullptr;
};

// Each press on a driven, coupled harvester, from folded: what it starts and what it says.
TEST_F(ForageHarvesterTest, OnePressOpensItItChopsOnceOpenAndTheNextPressFoldsIt)
{
    struct Row
    {
        const char* step;
        bool opening, opened, working, closing;
        const char* toast;
    };
    // Called directly, without a press, to show that work is refused while folded.
    harvester->ToggleImplementWork(true);
    EXPECT_FALSE(harvester->working) << "folded, it refuses to work";
    EXPECT_GE(h.StepUntil([] { return engine::Toast::current() == "Abra o implemento primeiro!"; }, 30.0), 0);
    // Rows run in order and each starts from the state the previous one left. A row with a toast
    // presses; a null toast waits for the running animation to end.
    const Row rows[] = {
        {"press while folded", true, false, false, false, "Abrindo implemento!"},
        {"the opening ends", false, true, true, false, nullptr},
        {"press while chopping", false, true, false, true, "Fechando implemento!"},
        {"the closing ends", false, false, false, false, nullptr},
    };
    for (const Row& r : rows)
    {
        if (r.toast)
        {
            PressWork();
        }
        else
        {
            ASSERT_GE(h.StepUntil([&] { return !harvester->isOpening && !harvester->isClosing; }, 30.0), 0) << r.step;
        }
        // The flags are read before waiting for the toast, because that wait steps the game and
        // the animation could end meanwhile.
        EXPECT_EQ(harvester->isOpening, r.opening) << r.step;
        EXPECT_EQ(harvester->opened, r.opened) << r.step;
        EXPECT_EQ(harvester->working, r.working) << r.step;
        EXPECT_EQ(harvester->isClosing, r.closing) << r.step;
        EXPECT_EQ(harvester->emmiter->isEmitting(), r.working) << r.step;
        if (r.toast)
        {
            EXPECT_GE(h.StepUntil([&] { return engine::Toast::current() == r.toast; }, 30.0), 0) << r.step;
        }
    }
    // A parked tractor: the press does nothing.
    driver->isActive = false;
    PressWork();
    EXPECT_FALSE(harvester->isOpening);
}

TEST_F(ForageHarvesterTest, ItChopsWithinSixMetresHalfASecondApartAfterHalfAMetreIntoTheTrailerBeside)
{
    Open();
    ASSERT_EQ(harvester->SearchTrailer(), trailer->transform()) << "the trailer beside it is found";
    const Vector3 at = Ground();
    // Centred where the machine will stand after its 0.6 m move, and reaching 7 m so that some
    // plants lie outside the 6 m radius.
    const std::size_t planted = Corn(at + Vector3{0, 0, 0.6f}, 7.0f);
    // Restarts the distance count here, so the second spent standing still adds no travel.
    harvester->lastPos = at;
    h.StepSeconds(1.0f);
    EXPECT_EQ(crops->cultureCount(), planted) << "standing still it chops nothing";

    harvester->transform()->SetPosition(harvester->transform()->position() + Vector3{0, 0, 0.6f});
    h.StepSeconds(0.55f);
    const Vector3 chopped = at + Vector3{0, 0, 0.6f};
    const std::size_t taken = planted - crops->cultureCount();
    EXPECT_GT(taken, 150u);
    // The 0.4 m tolerance keeps the probes clear of the edge: this one covers 5.1 to 5.9 m, the
    // next 6.2 to 7.0 m, where the plant at 6.3 m still stands.
    EXPECT_FALSE(crops->FindClosestPoint(chopped + Vector3{5.5f, 0, 0}, 0.4f)) << "within 6 m: gone";
    EXPECT_TRUE(crops->FindClosestPoint(chopped + Vector3{6.6f, 0, 0}, 0.4f)) << "beyond 6 m: standing";
    EXPECT_EQ(ProductName(Load()), "Silage_Milho");
    EXPECT_FLOAT_EQ(Load().seedStock, 2.0f * static_cast<float>(taken)) << "two kilograms a plant";

    // The next chop, in the sound's ramp, half a second later, still fills the trailer.
    harvester->transform()->SetPosition(harvester->transform()->position() + Vector3{0, 0, 1.0f});
    const std::size_t before = crops->cultureCount();
    // The trailer already holds the first chop, so only the gain is compared with the plants taken
    // since.
    const float load = Load().seedStock;
    h.Step();
    EXPECT_EQ(crops->cultureCount(), before) << "not within half a second of the last chop";
    h.StepSeconds(0.55f);
    EXPECT_TRUE(harvester->repitch) << "the sound still ramps";
    EXPECT_FLOAT_EQ(Load().seedStock - load, 2.0f * static_cast<float>(before - crops->cultureCount()));
}

TEST_F(ForageHarvesterTest, UncoupledWhileChoppingItStopsItsStreamAndSoundAndStaysOpen)
{
    Open();
    ASSERT_TRUE(harvester->emmiter->isEmitting());
    HitchModule* module = tractor->GetComponentInChildren<HitchModule>(true);
    ASSERT_NE(module, nullptr);
    // The disconnect callback goes straight to every connectable component on the harvester, as
    // the fixture never hitched it through the module.
    for (IHitchConnectable* c : harvester->gameObject()->GetComponents<IHitchConnectable>())
        c->OnHitchDisconnected(*module);
    h.Step();
    EXPECT_FALSE(harvester->working);
    EXPECT_FALSE(harvester->emmiter->isEmitting()) << "no stream from a machine standing alone";
    EXPECT_FALSE(harvester->source->enabled()) << "nor its working sound";
    EXPECT_TRUE(harvester->opened) << "it stays unfolded where it was left";
}

TEST_F(ForageHarvesterTest, ATrailerHoldingGrainIsNotTurnedIntoSilageAndAFarTrailerIsNotFound)
{
    // Grain is loaded before opening, so the first chop already meets a trailer with another
    // product.
    Load().seedName = "Milho";
    Load().seedStock = 500.0f;
    Open();
    ASSERT_EQ(harvester->SearchTrailer(), trailer->transform());
    const Vector3 at = Ground();
    Corn(at + Vector3{0, 0, 1.0f}, 4.0f);
    harvester->lastPos = at;
    // 1 m is past the half metre a chop needs, so the unchanged load comes from the refusal and
    // not from a lack of travel.
    harvester->transform()->SetPosition(harvester->transform()->position() + Vector3{0, 0, 1.0f});
    h.StepSeconds(0.6f);
    EXPECT_EQ(ProductName(Load()), "Milho") << "the grain keeps its name";
    EXPECT_FLOAT_EQ(Load().seedStock, 500.0f);
    EXPECT_GE(h.StepUntil([] { return engine::Toast::current().find("Esse Trailler j") != std::string::npos; }, 30.0),
              0);

    // The sideways gap grows from 4 m to 16 m.
    trailer->transform()->SetPosition(trailer->transform()->position() + Vector3{12.0f, 0, 0});
    h.Step();
    EXPECT_EQ(harvester->SearchTrailer(), nullptr) << "12 m further off it is out of the search box";
}
} // namespace
