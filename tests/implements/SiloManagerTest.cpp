/*
 * Drives a silo through its trigger bay, its panel of grain buttons and its per-frame pouring, and
 * checks a named running stock on its own. The fixture builds silo, panel, bay and trailer in
 * code; moving the trailer into the bay links it to the silo, a button then selects a grain and
 * toggles pouring, and stepping the harness moves the kilograms. Tests read and rewrite the
 * trailer's load and the silo's entries between steps, so the order of presses and steps matters:
 * the pouring switch keeps its state from one press to the next.
 */
#include <gtest/gtest.h>

#include "../ui/UiFixture.h"
#include "app/GameTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "implements/SiloDeploy.h"
#include "implements/SiloManager.h"
#include "implements/TemporaryStock.h"
#include "implements/TrailerImplementStats.h"
#include "implements/Trailler_Quorvane.h"

using engine::GameObject;

namespace
{
// An own silo with its bay (a trigger beside it) and its app panel of four grain buttons, and a trailer
// of 5000 kg that drives into the bay.
class SiloManagerTest : public UiFixture
{
  protected:
    SiloManagerTest()
    {
        RegisterGameTypes();
        GameObject* panel = MakeCanvas("SiloApp");
        silo = GameObject::Create("Silo")->AddComponent<SiloManager>();
        silo->_name = "Silo da Fazenda";
        silo->canvasGroup = panel;
        // The buttons' order is the grain index: button i serves seedTypes entry i, so the fifth
        // entry, Aveia, has none.
        for (int i = 0; i < 4; ++i)
        {
            GameObject* b = MakeBox("Grão " + std::to_string(i), panel, {20.0f + 160.0f * i, 20, 150, 60});
            MakeBox("Text", b, {0, 0, 150, 60}, false)->AddComponent<engine::Text>();
            silo->buttonsGrainSelect.emplace_back(b->AddComponent<engine::Button>());
        }
        *silo->seedTypes = {Entry("Milho", 1200), Entry("Soja", 0), Entry("Trigo", 300.4f), Entry("Girassol", 80),
                            Entry("Aveia", 500)};
        // The trigger spans x -2 to 2 and z -4 to 4. The trailer starts at x 30, its own box
        // reaching from 29 to 31, so no test begins with it in the bay.
        GameObject* bay = GameObject::Create("Bica");
        bay->transform()->SetPosition({0, 1, 0});
        auto* box = bay->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {4, 2, 8};
        bay->AddComponent<SiloDeploy>()->SiloManager = silo;

        trailerObject = GameObject::Create("Carreta");
        trailerObject->tag = "Trailer";
        trailerObject->transform()->SetPosition({30, 1, 0});
        trailerObject->AddComponent<engine::BoxCollider>()->size = {2, 1, 4};
        stats = trailerObject->AddComponent<TrailerImplementStats>();
        stats->maxCapacity = 5000.0f;
        trailer = trailerObject->AddComponent<Trailler_Quorvane>();
        harness.Step();
    }
    // Makes a new entry, while silo->Entry looks up one the silo already holds.
    static std::shared_ptr<SeedType> Entry(const char* name, float kg)
    {
        auto e = std::make_shared<SeedType>();
        e->seedName = name;
        e->seedStock = kg;
        return e;
    }
    // Moves the trailer at once, then steps until the silo has registered it. A wait that runs out
    // is not reported here; it shows in the caller's later checks.
    void IntoBay()
    {
        trailerObject->transform()->SetPosition({0, 1, 0});
        harness.StepUntil([&] { return silo->trailerToStockDown.get() == trailer; });
    }
    std::string Label(int i) const
    {
        return silo->buttonsGrainSelect[static_cast<std::size_t>(i)]
            ->gameObject()
            ->GetComponentInChildren<engine::Text>(true)
            ->text;
    }
    bool Shown(int i) const
    {
        return silo->buttonsGrainSelect[static_cast<std::size_t>(i)]->gameObject()->activeSelf();
    }
    // Clicks through the UI driver, so the button must be reachable on screen. A failed assertion
    // leaves this helper but not the calling test.
    void Press(int i)
    {
        ASSERT_TRUE(driver.Click(silo->buttonsGrainSelect[static_cast<std::size_t>(i)]->gameObject()));
    }
    // The trailer's live load: writing to it changes what the next step pours onto.
    SeedType& Load() const { return *stats->seedType; }

    SiloManager* silo = nullptr;
    GameObject* trailerObject = nullptr;
    TrailerImplementStats* stats = nullptr;
    Trailler_Quorvane* trailer = nullptr;
};

TEST_F(SiloManagerTest, ATrailerInTheBayOpensThePanelWithTheFirstFourGrainsThatHoldAny)
{
    EXPECT_FALSE(silo->canvasGroup->activeSelf());
    IntoBay();
    EXPECT_EQ(engine::Toast::current(), "Implemento Carreta, abra o aplicativo do silo!");
    EXPECT_TRUE(silo->canvasGroup->activeSelf());
    EXPECT_TRUE(Shown(0));
    EXPECT_EQ(Label(0), "Milho:\r\n1200");
    EXPECT_FALSE(Shown(1)) << "an empty entry has no button";
    EXPECT_EQ(Label(2), "Trigo:\r\n300");
    EXPECT_EQ(Label(3), "Girassol:\r\n80");
    // The fifth grain has no button.

    trailerObject->transform()->SetPosition({30, 1, 0});
    harness.StepUntil([&] { return !silo->trailerToStockDown; });
    EXPECT_FALSE(silo->canvasGroup->activeSelf());
    EXPECT_FALSE(silo->deploy);
}

TEST_F(SiloManagerTest, EachPressSelectsItsGrainAndSwitchesPouring)
{
    IntoBay();
    silo->OnGrainSelected(0);
    EXPECT_TRUE(silo->deploy);
    EXPECT_EQ(silo->deployIndex, 0);
    silo->OnGrainSelected(2);
    EXPECT_FALSE(silo->deploy) << "another grain's button switches pouring off";
    EXPECT_EQ(silo->deployIndex, 2);
    Press(2);
    EXPECT_TRUE(silo->deploy);
    // Trigo starts with 300.4 kg, so a second at 250 kg/s ends before the entry runs out. The
    // tolerance of 6 kg absorbs frame rounding.
    harness.StepSeconds(1.0f);
    EXPECT_EQ(Load().seedName, "Trigo");
    EXPECT_NEAR(Load().seedStock, 250.0f, 6.0f) << "250 kg a second";
    EXPECT_NEAR(Load().seedStock + silo->Entry("Trigo")->seedStock, 300.4f, 1e-3f);
}

TEST_F(SiloManagerTest, PouringStopsWhenTheTrailerIsFullOrTheEntryEmptyAndKeepsEveryKilogram)
{
    IntoBay();
    Load().seedName = "Milho";
    // Leaves room for 100 kg, filled in 0.4 s, so the entry must go from 1200 to 1100 and not lose
    // a whole last frame's pour.
    Load().seedStock = 4900.0f;
    Press(0);
    harness.StepSeconds(1.0f);
    EXPECT_FALSE(silo->deploy) << "a full trailer stops the pour";
    EXPECT_FLOAT_EQ(Load().seedStock, 5000.0f);
    EXPECT_NEAR(silo->Entry("Milho")->seedStock, 1100.0f, 0.01f) << "the silo gives only what the trailer took";

    // Pouring is off after the full trailer, so the next selection switches it on; 80 kg are gone
    // in about 0.32 s.
    Load().seedStock = 0.0f;
    silo->OnGrainSelected(3); // Girassol, 80 kg
    harness.StepSeconds(1.0f);
    EXPECT_FALSE(silo->deploy) << "an empty entry stops the pour";
    EXPECT_FLOAT_EQ(Load().seedStock, 80.0f);
    EXPECT_EQ(silo->Entry("Girassol")->seedStock, 0.0f);
    EXPECT_EQ(silo->seedTypes->size(), 5u) << "entries are never removed";
}

TEST_F(SiloManagerTest, AnotherGrainInTheTrailerIsRefusedOnceAboveOneKilogram)
{
    IntoBay();
    Load().seedName = "Soja";
    // Exactly 1 kg is still accepted; the 1.5 kg below is refused.
    Load().seedStock = 1.0f;
    Press(0);
    harness.StepSeconds(0.5f);
    EXPECT_EQ(Load().seedName, "Milho") << "up to 1 kg of another grain takes the new name";
    EXPECT_GT(Load().seedStock, 100.0f);

    Press(0); // off
    Load().seedName = "Soja";
    Load().seedStock = 1.5f;
    // Earlier toasts, such as the bay's, must drain first, or the refusal would wait behind them
    // and the pending count would not be zero.
    while (!engine::Toast::current().empty() || engine::Toast::pendingCount() > 0)
        harness.Step();
    Press(0);
    harness.StepSeconds(0.5f);
    EXPECT_EQ(engine::Toast::current(), "<color=red>O trailer já contém outro tipo de grão!</color>");
    EXPECT_EQ(engine::Toast::pendingCount(), 0) << "once, not every frame";
    EXPECT_FALSE(silo->deploy);
    EXPECT_FLOAT_EQ(Load().seedStock, 1.5f);
}

TEST_F(SiloManagerTest, ABuyingSiloPoursNothingAndStockUpStopsAtTheMost)
{
    silo->isOwner = false;
    IntoBay();
    Press(0);
    harness.StepSeconds(0.5f);
    EXPECT_EQ(Load().seedStock, 0.0f);

    silo->Entry("Aveia")->seedStock = 99990.0f;
    // StockUp takes a rate per second, so dividing by the frame time makes one call add 1000 kg:
    // 100990 is cut to 100000.
    silo->StockUp("Aveia", 1000.0f / engine::Time::deltaTime);
    EXPECT_FLOAT_EQ(silo->Entry("Aveia")->seedStock, 100000.0f);
    silo->StockUp("Cevada", 50.0f / engine::Time::deltaTime);
    ASSERT_NE(silo->Entry("Cevada"), nullptr) << "a new grain gets its entry";
    EXPECT_NEAR(silo->Entry("Cevada")->seedStock, 50.0f, 1e-3f);
}
} // namespace

namespace
{
TEST(TemporaryStockTest, NamedAmountsKeepARunningTotalAndAMissingNameChangesNothing)
{
    TemporaryStock stock;
    stock.AddItem("Milho", 30.0f);
    stock.AddItem("Soja", 10.0f);
    stock.AddItem("Milho", 5.0f);
    ASSERT_EQ(stock.stockItems.size(), 2u);
    EXPECT_FLOAT_EQ(stock.stockItems[0].amount, 35.0f);
    EXPECT_FLOAT_EQ(stock.currentItemsStock, 45.0f);
    // The total falls with the item, from 45 to 25.
    stock.RemoveItem("Milho", 20.0f);
    EXPECT_FLOAT_EQ(stock.stockItems[0].amount, 15.0f);
    stock.RemoveItem("Trigo", 7.0f);
    EXPECT_FLOAT_EQ(stock.currentItemsStock, 25.0f) << "nothing of that name, so the total stays";
}
} // namespace
