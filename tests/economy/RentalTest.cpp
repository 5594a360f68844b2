/*
 * Pays rentals through the button of their row and checks what goes along with the money: the
 * machine, its saved record and its registry entry. A rental is booked with RentItem, its days are
 * set in the wallet where the sum matters, and PopulateRentalsUI then builds the row that the
 * click pays from, so it has to come after both. The GUID links a rental to the machine's entries,
 * and some tests put the lists out of order so that a removal by position would take the wrong
 * one.
 */
#include "EconomyFixture.h"
#include "implements/TrailerImplementStats.h"

namespace
{
// Rented machines live in three lists (the game state's live objects, its saved records and the registry);
// paying finds the machine by GUID in each, whatever their order.
class RentalTest : public EconomyFixture
{
  protected:
    // Enters one machine in all three lists at once, so their positions agree until a test
    // disturbs them. The pointer returned dangles once the machine has been returned, which is why
    // tests keep a Ref to one they expect to lose.
    VehicleStats* AddVehicle(const std::string& name, const std::string& guid, engine::Vector3 at)
    {
        engine::GameObject* g = engine::GameObject::Create(name);
        g->transform()->SetPosition(at);
        auto* stats = g->AddComponent<VehicleStats>();
        stats->guid = guid;
        stats->prefabName = name;
        stats->category = "Vehicles/Tratores";
        farm.farm->vehicles.emplace_back(g);
        registry->RegisterVehicle(stats);
        VehicleLoad rec;
        rec.prefabName = name;
        rec.category = "Vehicles/Tratores";
        rec.Guid = guid;
        farm.farm->gameData.vehiclesLoad.push_back(rec);
        return stats;
    }
    int LiveVehicles() const
    {
        int n = 0;
        // An entry can outlast its object, so empty handles and objects waiting for destruction
        // don't count.
        for (const auto& r : farm.farm->vehicles)
            n += r && !r->destroyPending() ? 1 : 0;
        return n;
    }
};

TEST_F(RentalTest, PayingARentalChargesEveryDayReturnsTheMachineAndSaves)
{
    AddVehicle("Trator_4x2", "aaaa-1", {10, 0, 10});
    engine::Ref<VehicleStats> rented(AddVehicle("Trator_4x4", "BBBB-2", {20, 0, 10}));
    // Out of step: the registry holds one more vehicle before the others, the records run in another order.
    VehicleStats* extra = engine::GameObject::Create("Caminhonete")->AddComponent<VehicleStats>();
    registry->vehicles.insert(registry->vehicles.begin(), engine::Ref<VehicleStats>(extra));
    // The rented tractor now sits at index 1 among the live objects, 0 in the records and 2 in the
    // registry.
    std::swap(farm.farm->gameData.vehiclesLoad[0], farm.farm->gameData.vehiclesLoad[1]);
    ws->RentItem("Trator_4x4", "Vehicles/Tratores", 300, "bbbb-2");
    // 3 days × 300 = 900, which leaves 100 of the 1000 below.
    wallet().activeRentals[0].daysRent = 3;
    wallet().currency = 1000.0f;

    ws->PopulateRentalsUI();
    ASSERT_EQ(ws->rentalRows().size(), 1u);
    EXPECT_EQ(ws->rentalRows()[0]->debitLabel->text,
              "ALUGUEL: Trator_4x4\nDias usados: 3\nCusto total: R$ 900\n----------------");
    EXPECT_EQ(phone->totalRentsLabel->text, "Aluguéis: R$900");
    ClearToasts();
    ASSERT_TRUE(driver.Click(ws->rentalRows()[0]->payDebitButton->gameObject()));

    EXPECT_FLOAT_EQ(wallet().currency, 100.0f);
    EXPECT_TRUE(wallet().activeRentals.empty());
    EXPECT_EQ(engine::Toast::current(), "Você pagou R$ 900 pelo aluguel de Trator_4x4 (3 dias).");
    EXPECT_FALSE(rented) << "the rented one, found by GUID ignoring case";
    EXPECT_EQ(LiveVehicles(), 1);
    ASSERT_EQ(farm.farm->gameData.vehiclesLoad.size(), 1u);
    EXPECT_EQ(farm.farm->gameData.vehiclesLoad[0].Guid, "aaaa-1");
    ASSERT_EQ(registry->vehicles.size(), 2u);
    EXPECT_EQ(registry->vehicles[0].get(), extra);
    EXPECT_EQ(registry->vehicles[1]->guid, "aaaa-1");
    EXPECT_TRUE(farm.farm->isSaving);
    EXPECT_EQ(phone->totalRentsLabel->text, "Aluguéis: R$0");
    EXPECT_TRUE(ws->rentalRows().empty());
}

TEST_F(RentalTest, TheFarmerDrivingTheRentedMachineIsTakenOutBeforeItGoes)
{
    farm.player->transform()->SetPosition({0, 0, 0});
    VehicleStats* rented = AddVehicle("Trator_4x4", "cccc-3", {1, 0, 0});
    engine::Ref<VehicleStats> handle(rented);
    registry->EnterVehicle(rented);
    ASSERT_TRUE(registry->playerInsideVehicle);
    // As its child, the farmer would be destroyed along with the machine if he weren't taken out
    // first.
    ASSERT_EQ(farm.player->transform()->parent(), rented->transform());
    ws->RentItem("Trator_4x4", "Vehicles/Tratores", 100, "cccc-3");
    ws->PopulateRentalsUI();
    ASSERT_TRUE(driver.Click(ws->rentalRows()[0]->payDebitButton->gameObject()));
    harness.Step();
    EXPECT_FALSE(handle) << "the machine is gone";
    EXPECT_FALSE(registry->playerInsideVehicle);
    ASSERT_NE(farm.player, nullptr);
    EXPECT_TRUE(farm.player->activeSelf()) << "the farmer stays in the world";
    EXPECT_EQ(farm.player->transform()->parent(), nullptr);
}

TEST_F(RentalTest, ShortMoneyRefusesAndAnUnknownMachineIsStillPaid)
{
    // 400 × 2 days is 800: with 700 the payment is refused and rental and money stay untouched,
    // while exactly 800 is enough and leaves 0. No machine was added with this GUID, so there is
    // nothing to remove, yet the debt is settled.
    ws->RentItem("Carreta", "Implements/Carretas", 400, "nowhere");
    wallet().activeRentals[0].daysRent = 2;
    wallet().currency = 700.0f;
    ws->PopulateRentalsUI();
    ClearToasts();
    ASSERT_TRUE(driver.Click(ws->rentalRows()[0]->payDebitButton->gameObject()));
    EXPECT_EQ(engine::Toast::current(), "Saldo insuficiente para pagar o aluguel!");
    EXPECT_EQ(wallet().activeRentals.size(), 1u);
    EXPECT_FLOAT_EQ(wallet().currency, 700.0f);

    wallet().currency = 800.0f;
    ASSERT_TRUE(driver.Click(ws->rentalRows()[0]->payDebitButton->gameObject()));
    EXPECT_TRUE(wallet().activeRentals.empty());
    EXPECT_FLOAT_EQ(wallet().currency, 0.0f);
}
} // namespace

namespace
{
TEST_F(RentalTest, APaidImplementRentalTakesTheImplementFoundByItsGuid)
{
    // Enters an implement in two lists, the live objects and the records; unlike AddVehicle it
    // makes no registry entry.
    auto add = [&](const char* name, const char* guid)
    {
        engine::GameObject* g = engine::GameObject::Create(name);
        g->AddComponent<TrailerImplementStats>()->guid = guid;
        farm.farm->trailerImplementStats.emplace_back(g);
        TrailerLoad rec;
        rec.prefabName = name;
        rec.category = "Implements/Carretas";
        rec.Guid = guid;
        farm.farm->gameData.traillersLoad.push_back(rec);
        return engine::Ref<engine::GameObject>(g);
    };
    engine::Ref<engine::GameObject> kept = add("Carreta_Graos", "keep-1");
    engine::Ref<engine::GameObject> rented = add("Plantadeira_Simples", "rent-2");
    std::swap(farm.farm->gameData.traillersLoad[0], farm.farm->gameData.traillersLoad[1]);
    // The rental names another category than the saved record and writes the GUID in capitals. The
    // right implement still goes, since the GUID, compared without case, decides.
    ws->RentItem("Plantadeira_Simples", "Implements/Plantadeiras", 200, "RENT-2");
    ws->PopulateRentalsUI();
    ASSERT_TRUE(driver.Click(ws->rentalRows()[0]->payDebitButton->gameObject()));
    EXPECT_FALSE(rented);
    EXPECT_TRUE(kept);
    ASSERT_EQ(farm.farm->gameData.traillersLoad.size(), 1u);
    EXPECT_EQ(farm.farm->gameData.traillersLoad[0].Guid, "keep-1");
    ASSERT_EQ(farm.farm->trailerImplementStats.size(), 1u);
    EXPECT_EQ(farm.farm->trailerImplementStats[0].get(), kept.get());
}
} // namespace
