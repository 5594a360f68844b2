/*
 * Runs a trailer's filling and unloading frame by frame and checks that kilograms and money add up
 * on both sides. A typical test places a loaded trailer with Coupled, presses the work control and
 * steps until offsetDrop turns false, then compares the trailer's load with the silo entry, the
 * balance or the piles. The silos, market, farm and harness come from HarvestFixture. The
 * groundDrop hook is static and so shared between trailers, which is why the test that swaps it
 * sets it back at its end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "HarvestFixture.h"
#include "economy/Money.h"
#include "engine/render/Renderer.h"
#include "engine/text/Format.h"
#include "implements/SilageManager.h"
#include "world/AnimationCode.h"

using engine::Vector3;

namespace
{
// A grain trailer with its drop point over a silo's grate, coupled to a stand-in tractor that is driven.
class TrailerUnloadTest : public HarvestFixture
{
  protected:
    // Places the trailer, borrows the controller on the fixture's combine as its tractor and runs
    // one frame so that the coupling is in place before a test presses the work control. The
    // controller is kept in the fixture, so a test can park it later by clearing isActive.
    Trailler_Quorvane* Coupled(Vector3 over, const char* grain, float kg)
    {
        Trailler_Quorvane* t = PlaceTrailer(over, grain, kg);
        tractor = combineObject->GetComponent<SimpleVehicleController>();
        tractor->isActive = true;
        t->controller = tractor;
        h.Step();
        return t;
    }
    Vector3 Grate(const SiloManager* silo) const { return silo->transform()->position(); }
    // Weight of the falling stream's first blend shape: 100 while grain pours and 0 once it stops.
    float Stream(Trailler_Quorvane* t) const { return t->dropFillPlane->GetBlendShapeWeight(0); }
    // Price per kilogram, which the tests multiply by the kilograms sold.
    float Price(const char* grain) const { return market->GetMarketFloat(grain); }

    // Null until Coupled has run.
    SimpleVehicleController* tractor = nullptr;
};

// The amount moved is the smaller of the offer and the free room. With 4990 of 5000 kg held and 20
// kg offered, 10 kg move, the sender drops from 1000 to 990 kg and the full marker shows.
TEST_F(TrailerUnloadTest, TakesProductInOnlyAsAContainerAndNoMoreThanFits)
{
    struct Case
    {
        const char* label;
        bool useTrailer;
        bool dropPoint;
        const char* held;
        float heldKg;
        const char* incoming;
        float offered;
        float taken;
        // Whether lock_product shows afterwards. It tells of a full trailer, not of a refusal: the
        // trailer that turns maize away because it holds 50 kg of soy leaves it off.
        bool fullMarker;
    };
    const Case cases[] = {
        {"room for all of it", true, true, "Milho", 1000.0f, "Milho", 500.0f, 500.0f, false},
        {"room for part of it", true, true, "Milho", 4990.0f, "Milho", 20.0f, 10.0f, true},
        {"full", true, true, "Milho", 5000.0f, "Milho", 20.0f, 0.0f, true},
        {"another product above the route's tolerance", true, true, "Soja", 50.0f, "Milho", 20.0f, 0.0f, false},
        {"an implement that only couples", false, true, nullptr, 0.0f, "Milho", 20.0f, 0.0f, false},
        {"a container without its drop point", true, false, nullptr, 0.0f, "Milho", 20.0f, 0.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        Trailler_Quorvane* t = PlaceTrailer({60.0f, 0.0f, 60.0f}, c.held, c.heldKg);
        t->useTrailer = c.useTrailer;
        if (!c.dropPoint)
            t->RayDropPoint = nullptr;
        // The sender holds more than any case offers, so its own stock never limits the transfer.
        SeedType sender;
        sender.seedName = c.incoming;
        sender.seedStock = 1000.0f;
        const TransferResult r = t->TakeFrom(sender, c.offered, TransferRoutes::CombineToTrailer);
        EXPECT_FLOAT_EQ(r.moved, c.taken);
        EXPECT_FLOAT_EQ(sender.seedStock, 1000.0f - c.taken) << "the sender gives only what was taken";
        EXPECT_FLOAT_EQ(LoadOf(t).seedStock, c.heldKg + c.taken);
        EXPECT_EQ(t->lock_product->activeSelf(), c.fullMarker);
        if (c.taken > 0.0f)
        {
            // The weight is the load as a percentage of 5000 kg: 1000 kg plus 500 kg gives 30.
            EXPECT_NEAR(t->fillPlane->GetBlendShapeWeight(0), LoadOf(t).seedStock / 5000.0f * 100.0f, 0.01f);
        }
        // The extra step lets the removal take effect before the next case puts a trailer on the
        // same spot.
        engine::Destroy(t->gameObject());
        h.Step();
    }
}

TEST_F(TrailerUnloadTest, UnloadsIntoAnOwnSiloAtAThousandKilogramsASecond)
{
    Trailler_Quorvane* t = Coupled(Grate(ownSilo), "Milho", 5000.0f);
    PressWork();
    EXPECT_TRUE(t->offsetDrop);
    EXPECT_FLOAT_EQ(Stream(t), 100.0f);
    int frames = 0;
    // The limit of 20 seconds at 60 frames a second turns an unloading that never ends into a
    // failed check instead of a hang.
    while (t->offsetDrop && frames < 60 * 20)
    {
        h.Step();
        ++frames;
    }
    // The added frame is the one that ran with the press, before counting began. At 1000 kg a
    // second, 5000 kg need about 300 frames.
    EXPECT_NEAR((frames + 1) / 60.0f, 5.0f, 0.1f) << "5000 kg take 5 s";
    ASSERT_NE(ownSilo->Entry("Milho"), nullptr);
    EXPECT_NEAR(ownSilo->Entry("Milho")->seedStock, 5000.0f, 0.01f);
    EXPECT_FLOAT_EQ(LoadOf(t).seedStock, 0.0f);
    EXPECT_EQ(ProductName(LoadOf(t)), "") << "an emptied trailer forgets its grain";
    EXPECT_FLOAT_EQ(Stream(t), 0.0f);
    // The silo must let go of the trailer as well, not just stop receiving.
    EXPECT_FALSE(ownSilo->trailerToStockDown);
    EXPECT_TRUE(h.LogContains("Descarga em Silo da Fazenda: 5000.000 kg de Milho"));
    EXPECT_FALSE(h.LogContains("kg de Milho a R$")) << "an own silo pays nothing";
}

TEST_F(TrailerUnloadTest, AFullOwnSiloStopsTheUnloadingAndTheTrailerKeepsTheRest)
{
    // Leaves 500 kg of room below the 100000 kg top, so half of the 1000 kg load has to stay
    // behind.
    ownSilo->EntryFor("Milho").seedStock = 99500.0f;
    Trailler_Quorvane* t = Coupled(Grate(ownSilo), "Milho", 1000.0f);
    PressWork();
    ASSERT_TRUE(Until([&] { return !t->offsetDrop; }, 5.0f));
    EXPECT_FLOAT_EQ(ownSilo->Entry("Milho")->seedStock, 100000.0f);
    // Floats near 100000 lie about 0.008 apart, so each frame's portion of some 17 kg is rounded
    // as it is added. Over the 30 or so frames this can add up to a tenth of a kilogram, hence the
    // wide margin.
    EXPECT_NEAR(LoadOf(t).seedStock, 500.0f, 0.2f) << "nothing is lost at the top (a float step at 100 t)";
    EXPECT_TRUE(Shows("O silo está cheio, não é possível descarregar mais.")) << engine::Toast::current();
}

TEST_F(TrailerUnloadTest, SellsAtTheBuyingSiloAtTheMonthsPricePaidOnceAtTheEnd)
{
    // Balance and price are read before the grain moves, since the payment is checked as a
    // difference from this point.
    const float before = Balance();
    const float p = Price("Milho");
    Trailler_Quorvane* t = Coupled(Grate(buyer), "Milho", 1000.0f);
    PressWork();
    ASSERT_TRUE(t->offsetDrop);
    // After 20 frames about a third of the load has gone down, so a payment made per frame would
    // already show.
    h.Step(20);
    EXPECT_FLOAT_EQ(Balance(), before) << "nothing is paid while the grain still goes down";
    ASSERT_TRUE(Until([&] { return !t->offsetDrop; }, 5.0f));
    // Rounding is applied once to the whole sum. Rounding each frame's share and adding them up
    // could give another total.
    EXPECT_FLOAT_EQ(Balance() - before, static_cast<float>(money::RoundHalfEven(1000.0f * p)));
    EXPECT_EQ(buyer->Entry("Milho")->seedStock, 0.0f) << "a buyer keeps an empty entry of what it bought";
    EXPECT_TRUE(h.LogContains("Venda finalizada: R$"));
    EXPECT_TRUE(h.LogContains(
        engine::Format(engine::Culture::Invariant(), "Descarga em Cerealista: 1000.000 kg de Milho a R${0:F4}/kg", p)));
    EXPECT_TRUE(Shows("<color=green>Você recebeu um Pix de")) << engine::Toast::current();
    EXPECT_NE(engine::Toast::current().find("de Cerealista."), std::string::npos) << engine::Toast::current();
    // A further second of frames would bring out a second payment for the same load.
    h.Step(60);
    EXPECT_FLOAT_EQ(Balance() - before, static_cast<float>(money::RoundHalfEven(1000.0f * p))) << "paid once";
}

// Each way of ending must pay for exactly the kilograms that left the trailer, including the ends
// where the trailer or the silo no longer exists to finish the sale.
TEST_F(TrailerUnloadTest, WhatWasSoldIsPaidHoweverTheUnloadingEnds)
{
    const float p = Price("Soja");
    enum class End
    {
        SecondPress,
        TrailerRemoved,
        TrailerDisabled,
        SiloRemoved
    };
    for (End end : {End::SecondPress, End::TrailerRemoved, End::TrailerDisabled, End::SiloRemoved})
    {
        SCOPED_TRACE(static_cast<int>(end));
        // The case that destroys its silo gets one of its own, so the fixture's buyer stays in
        // place for the others.
        SiloManager* silo = end == End::SiloRemoved ? MakeSilo("Comprador", false, {-80.0f, 0.0f, 0.0f}) : buyer;
        h.Step();
        // Read again in each round, because the earlier rounds have already added their payments.
        const float before = Balance();
        Trailler_Quorvane* t = Coupled(Grate(silo), "Soja", 3000.0f);
        PressWork();
        h.Step(60);
        // Taken before the end is triggered, because a removed trailer can no longer be asked. One
        // second moves about 1000 kg, so the check for more than 900 leaves room for a few frames.
        const float sold = 3000.0f - LoadOf(t).seedStock;
        ASSERT_GT(sold, 900.0f);
        switch (end)
        {
        case End::SecondPress:
            PressWork();
            break;
        case End::TrailerRemoved:
            engine::Destroy(t->gameObject());
            break;
        case End::TrailerDisabled:
            t->gameObject()->SetActive(false);
            break;
        case End::SiloRemoved:
            engine::Destroy(silo->gameObject());
            break;
        }
        h.Step(3);
        // After a second press or the loss of the silo the trailer can still be read, and it may
        // have let go of a little more in between. For the removed and the disabled trailer the
        // earlier figure has to match the payment.
        const float gone = end == End::SecondPress || end == End::SiloRemoved ? 3000.0f - LoadOf(t).seedStock : sold;
        // A frame moves about 16.7 kg, so 40 kg allows for roughly two frames of delay.
        EXPECT_NEAR(gone, sold, 40.0f);
        EXPECT_FLOAT_EQ(Balance() - before, static_cast<float>(money::RoundHalfEven(gone * p)));
        // A trailer that was already removed must not be touched through its old pointer.
        if (end != End::TrailerRemoved)
            engine::Destroy(t->gameObject());
        h.Step();
    }
}

TEST_F(TrailerUnloadTest, NothingMovesWithTheDoorClosedWithoutASiloBelowOrWithTheTractorParked)
{
    struct Case
    {
        const char* label;
        bool overSilo;
        bool doorClosed;
        bool driven;
        const char* toast;
    };
    const Case cases[] = {
        {"door closed", true, true, true, "<color=red>Atenção, a porta de despejo está fechada!</color>"},
        {"bare ground below", false, false, true, ""},
        {"tractor parked", true, false, false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        Trailler_Quorvane* t = Coupled(c.overSilo ? Grate(ownSilo) : Vector3{60.0f, 0.0f, 60.0f}, "Milho", 1000.0f);
        // A newly added AnimationCode counts as a closed door here. The other cases leave the door
        // as PlaceTrailer set it up.
        if (c.doorClosed)
            t->mainDoorParticle = t->gameObject()->AddComponent<AnimationCode>();
        // Has to follow Coupled, which switches the tractor on.
        tractor->isActive = c.driven;
        PressWork();
        h.Step(30);
        EXPECT_FALSE(t->offsetDrop);
        EXPECT_FLOAT_EQ(LoadOf(t).seedStock, 1000.0f);
        if (*c.toast)
        {
            EXPECT_TRUE(Shows(c.toast)) << engine::Toast::current();
        }
        engine::Destroy(t->gameObject());
        h.Step();
    }
    // Two of the cases stood right over this silo, and not even an empty entry may have been made.
    EXPECT_EQ(ownSilo->Entry("Milho"), nullptr);
}

TEST_F(TrailerUnloadTest, ForageIsDroppedInPortionsWhereAPileTakesItAndNeverGoesToASilo)
{
    struct Drop
    {
        Vector3 at;
        std::string name;
        float kg;
        int frame;
    };
    std::vector<Drop> drops;
    int frame = 0;
    bool take = true;
    // Takes the place of the silage piles. The return value tells the trailer whether the portion
    // was accepted, and only accepted ones are recorded. The lambda refers to local variables, so
    // it must not stay installed after this test.
    Trailler_Quorvane::groundDrop = [&](const Vector3& at, const std::string& name, float kg)
    {
        if (take)
            drops.push_back({at, name, kg, frame});
        return take;
    };
    Trailler_Quorvane* t = Coupled(Grate(ownSilo), "Silage_Milho", 250.0f);
    const Vector3 point = t->RayDropPoint->position();
    PressWork();
    while (t->offsetDrop && frame < 60 * 10)
    {
        h.Step();
        ++frame;
    }
    // Portions are 100 kg and the last one is the remainder, so 250 kg fall as 100, 100 and 50.
    ASSERT_EQ(drops.size(), 3u);
    EXPECT_FLOAT_EQ(drops[0].kg, 100.0f);
    EXPECT_FLOAT_EQ(drops[1].kg, 100.0f);
    EXPECT_FLOAT_EQ(drops[2].kg, 50.0f);
    for (const Drop& d : drops)
    {
        EXPECT_EQ(d.name, "Silage_Milho");
        // Portions may land up to half a unit to either side of the drop point, so the exact spot
        // is not checked.
        EXPECT_LE(std::fabs(d.at.x - point.x), 0.5f);
        EXPECT_LE(std::fabs(d.at.z - point.z), 0.5f);
    }
    // 1.5 s are 90 frames, and the tolerance allows three frames either way.
    EXPECT_NEAR((drops[1].frame - drops[0].frame) / 60.0f, 1.5f, 0.05f) << "a drop about every 1.5 s";
    EXPECT_EQ(ProductName(LoadOf(t)), "");
    EXPECT_EQ(ownSilo->Entry("Silage_Milho"), nullptr) << "forage never goes into a silo";

    // Where no pile takes a portion, the forage stays in the trailer.
    take = false;
    // The emptied trailer has forgotten its product, so the name must be set again along with the
    // amount.
    LoadOf(t).seedName = "Silage_Milho";
    LoadOf(t).seedStock = 300.0f;
    PressWork();
    h.Step(30);
    EXPECT_FLOAT_EQ(LoadOf(t).seedStock, 300.0f);
    // A refused portion also ends the unloading, rather than leaving it running and trying again.
    EXPECT_FALSE(t->offsetDrop);
    // Puts the real pile handling back, which the next test depends on.
    Trailler_Quorvane::groundDrop = Trailler_Quorvane::DropOnSilagePiles;
}

TEST_F(TrailerUnloadTest, ForageLandsOnTheMapsSilagePilesWithItsAmount)
{
    auto* piles = engine::GameObject::Create("Silagens")->AddComponent<SilageManager>();
    piles->SilageLayers = engine::LayerMask::GetMask({"Terrain"});
    // Gives the pile manager a frame to start before forage reaches it.
    h.Step();
    Trailler_Quorvane* t = Coupled({60.0f, 0.0f, 60.0f}, "Silage_Milho", 230.0f);
    PressWork();
    ASSERT_TRUE(Until([&] { return !t->offsetDrop; }, 10.0f));
    float laid = 0.0f;
    // The 230 kg fall in several portions that may join one pile or make several, so only the sum
    // over all piles is fixed.
    for (const auto& [key, pile] : *piles->silageMaps)
    {
        EXPECT_EQ(pile->silageName.value_or(""), "Silage_Milho");
        laid += pile->amount;
    }
    EXPECT_FLOAT_EQ(laid, 230.0f);
    EXPECT_FLOAT_EQ(LoadOf(t).seedStock, 0.0f);
}

TEST_F(TrailerUnloadTest, TheLoadSurfaceTakesItsGrainMaterialThreeSecondsAfterTheStart)
{
    // The name is in lower case here, unlike in the other tests, and must still lead to the same
    // grain material.
    Trailler_Quorvane* t = PlaceTrailer({60.0f, 0.0f, 60.0f}, "milho", 2500.0f);
    // Cleared so that a material seen later can only have been put there after this point.
    t->fillPlane->sharedMaterials = {};
    // 75 frames are 1.25 s: late enough for the fill level, too early for the material. Half of
    // 5000 kg gives a weight of 50.
    h.Step(75);
    EXPECT_NEAR(t->fillPlane->GetBlendShapeWeight(0), 50.0f, 0.01f) << "the fill shows after 1 s";
    EXPECT_TRUE(t->fillPlane->sharedMaterials.empty());
    ASSERT_TRUE(Until([&] { return !t->fillPlane->sharedMaterials.empty(); }, 3.0f));
    EXPECT_EQ(t->fillPlane->sharedMaterials[0], farm->milhoGraos);
}
} // namespace
