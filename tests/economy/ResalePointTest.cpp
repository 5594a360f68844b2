/*
 * Checks the resale point against machines built in code, from the bare offer formula to complete
 * sales through the phone's button. The fixture keeps three views of a vehicle in step, namely its
 * saved record, its entry in the farm's live list and its entry in the registry, and the tests
 * then disturb them on purpose. A typical test moves a machine onto the trigger, asks for the
 * offer with ShowVehicleStats, presses the button and waits for the sale to end. That order
 * matters, because a sale is accepted only for the machine the current offer was made for.
 * Refusals are checked through the toast or log text together with an unchanged balance.
 */
#include "economy/ResalePoint.h"
#include "EconomyFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "implements/TrailerImplementStats.h"
#include "implements/Trailler_Quorvane.h"
#include "vehicles/VehicleStats.h"

using engine::GameObject;
using engine::Vector3;

namespace
{
// The farm with its phone and a resale point at the origin (a trigger 8 x 3 x 12 m) that buys vehicles and
// implements, its phone screen, and machines built in code far from it, each saved, live and registered.
class ResalePointTest : public EconomyFixture
{
  protected:
    ResalePointTest()
    {
        auto add = [&](const std::string& category, const std::string& name, int price)
        {
            // Each model gets its own category entry holding one template and its new price. The
            // category and name must match what Tractor and Trailer write into their components,
            // as the expected offers are worked out from these prices.
            farm.farm->packingPrefabsGame->prefabTypeCategorizeds.push_back(
                {category, {{fakes::MakeTemplate(name, ""), price}}});
        };
        add("Vehicles/Tratores", "Trator_Teste", 200000);
        add("Vehicles/Tratores", "Trator_Grande", 500000);
        add("Implements/Carretas", "Carreta_Teste", 42000);

        engine::GameObject* canvas = MakeCanvas("Revenda");
        engine::GameObject* screen = MakeBox("ResaleScreen", canvas, {0, 0, 400, 400});
        screen->SetActive(false);
        phone->ResaleScreen = screen;
        phone->HomeScreen->SetActive(false);
        point = GameObject::Create("Ponto de Revenda")->AddComponent<ResalePoint>();
        auto* box = point->gameObject()->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {8, 3, 12};
        // Raised by half its height, so the trigger covers y from 0 to 3, with x from -4 to 4 and
        // z from -6 to 6. A machine at the origin is well inside, and one at x = 30 is well
        // outside.
        box->center = {0, 1.5f, 0};
        point->sellableTypes = {SellableTypes::Vehicles, SellableTypes::Implement};
        point->visibleTrigger = GameObject::Create("Pronto");
        point->productName = MakeBox("Name", screen, {0, 300, 400, 40}, false)->AddComponent<engine::Text>();
        point->productWorkedHours = MakeBox("Hours", screen, {0, 250, 400, 40}, false)->AddComponent<engine::Text>();
        point->productPriceResale = MakeBox("Price", screen, {0, 200, 400, 40}, false)->AddComponent<engine::Text>();
        point->buttonSale = MakeBox("Sell", screen, {0, 0, 400, 80})->AddComponent<engine::Button>();
        harness.Step();
        // The tests compare the current toast exactly, so nothing left over from setting up may
        // remain in the queue.
        ClearToasts();
    }

    /// A machine body with two colliders (hull and a support), 30 m east of the point unless told.
    GameObject* Body(const std::string& name, Vector3 at)
    {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(at);
        auto* rb = g->AddComponent<engine::Rigidbody>();
        // Kinematic, so that neither gravity nor contact moves the machine from where a test puts
        // it.
        rb->isKinematic = true;
        GameObject* hull = GameObject::Create("Hull", g->transform());
        hull->transform()->SetLocalPosition({0, 0.8f, 0});
        hull->AddComponent<engine::BoxCollider>()->size = {2, 1, 3};
        // A second collider under the same body makes the point see two contacts for one machine,
        // which the test of the single notice relies on.
        GameObject* support = GameObject::Create("Support", g->transform());
        support->transform()->SetLocalPosition({0, 0.2f, 1});
        support->AddComponent<engine::BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
        return g;
    }
    // Enters the tractor in all three places a sale has to clear: saved records, the live list and
    // the registry. The guid ties the record to the component. The record is appended last, so a
    // test can call pop_back straight afterwards to get a tractor that has no saved record.
    VehicleStats* Tractor(const std::string& guid, int hours, bool owned = true,
                          const std::string& model = "Trator_Teste", Vector3 at = {30, 0, 0})
    {
        GameObject* g = Body(model, at);
        auto* s = g->AddComponent<VehicleStats>();
        s->prefabName = model;
        s->category = "Vehicles/Tratores";
        s->guid = guid;
        s->workedHours = hours;
        s->isOwned = owned;
        VehicleLoad rec;
        rec.prefabName = model;
        rec.category = s->category;
        rec.Guid = guid;
        rec.isOwned = owned;
        rec.workedHours = hours;
        farm.farm->gameData.vehiclesLoad.push_back(rec);
        farm.farm->vehicles.emplace_back(g);
        registry->RegisterVehicle(s);
        return s;
    }
    // Trailers go into the saved and live lists only, not into the vehicle registry. The load is
    // written through seedType straight after the component is added, so the component must
    // already have created it by then.
    TrailerImplementStats* Trailer(const std::string& guid, const char* load, float kg, Vector3 at = {30, 0, 10})
    {
        GameObject* g = Body("Carreta_Teste", at);
        auto* s = g->AddComponent<TrailerImplementStats>();
        s->prefabName = "Carreta_Teste";
        s->category = "Implements/Carretas";
        s->guid = guid;
        s->isOwned = true;
        s->seedType->seedName = load;
        s->seedType->seedStock = kg;
        g->AddComponent<Trailler_Quorvane>();
        TrailerLoad rec;
        rec.prefabName = s->prefabName;
        rec.category = s->category;
        rec.Guid = guid;
        rec.isOwned = true;
        rec.seedType = s->seedType;
        farm.farm->gameData.traillersLoad.push_back(rec);
        farm.farm->trailerImplementStats.emplace_back(g);
        return s;
    }
    /// Moves a machine onto the point (or away) and steps until the point has noticed (or forgotten) it.
    void OnPoint(engine::Component* machine, bool on = true)
    {
        machine->transform()->SetPosition(on ? Vector3{0, 0, 0} : Vector3{30, 0, -20});
        GameObject* g = machine->gameObject();
        // Waits on both conditions because they can differ: with two machines on the trigger the
        // point holds both, yet only one is the object for sale. When a machine is moved away, it
        // must be neither held nor for sale.
        harness.StepUntil([&] { return point->Holds(g) == on && (point->objectToSale() == g) == on; });
    }
    // The assertion ends only this helper when it fails; the calling test carries on to its own
    // checks.
    void PressSale() { ASSERT_TRUE(driver.Click(point->buttonSale->gameObject())); }
    void WaitSale()
    {
        // One step is always taken, even if selling() is false from the start, so a press that is
        // turned down also gets a frame to take effect before the checks.
        harness.Step();
        harness.StepUntil([&] { return !point->selling(); });
    }
    // Compares addresses only and never dereferences the object looked for.
    static bool Listed(const std::vector<engine::Ref<GameObject>>& live, const GameObject* g)
    {
        return std::any_of(live.begin(), live.end(), [&](const engine::Ref<GameObject>& r) { return r.get() == g; });
    }
    // Works for vehicle and trailer records alike, as it needs nothing but their Guid field.
    template <class Load> static bool Saved(const std::vector<Load>& list, const std::string& guid)
    {
        return std::any_of(list.begin(), list.end(), [&](const Load& r) { return r.Guid == guid; });
    }
    bool Registered(const VehicleStats* s) const
    {
        return std::any_of(registry->vehicles.begin(), registry->vehicles.end(),
                           [&](const engine::Ref<VehicleStats>& r) { return r.get() == s; });
    }

    ResalePoint* point = nullptr;
};

// The rate drops 45 points over 100 hours: at 50 h it is 70 - 22.5 = 47.5 per cent, so 200000
// gives 95000. Hours below 0 or above 100 give the rate at the nearer end. At 10 h, 65.5 per cent
// of 123457 is 80864.335, offered as 80864. The tiny prices pin down the rounding: 0.7 becomes 1
// and 1.25 becomes 1, as rounding to the nearest whole number gives.
TEST_F(ResalePointTest, TheOfferFallsFromSeventyToTwentyFivePerCentOverTheFirstHundredHours)
{
    struct Case
    {
        int price;
        float hours;
        int offer;
    };
    const Case cases[] = {{200000, 0, 140000},  {200000, 50, 95000}, {200000, 100, 50000},
                          {200000, 250, 50000}, {123457, 10, 80864}, {200000, -5, 140000},
                          {42000, 37, 22407},   {1, 0, 1},           {5, 100, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(ResalePoint::Offer(c.price, c.hours), c.offer) << c.price << " at " << c.hours << " h";
}

// Readiness follows the name of the load and not its weight: 0 kg of a named load still blocks the
// sale, while 0.5 kg without a name does not. The same rule decides whether the notice mentions a
// load.
TEST_F(ResalePointTest, AMachineOnThePointIsIdentifiedOnceAndALoadedTrailerIsNotReadyForSale)
{
    struct Case
    {
        const char* what;
        const char* load;
        float kg;
        std::string toast;
        bool ready;
    };
    const Case cases[] = {
        {"a tractor", nullptr, 0, "<color=green>Item Trator_Teste identificado.</color>", true},
        {"a trailer with soy", "Soja", 300, "<color=green>Item Carreta_Teste identificado, possui 300 de Soja.</color>",
         false},
        {"an emptied trailer whose load keeps its name", "Soja", 0,
         "<color=green>Item Carreta_Teste identificado, possui 0 de Soja.</color>", false},
        {"a trailer with a crumb and no name", "", 0.5f, "<color=green>Item Carreta_Teste identificado.</color>", true},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A null load marks the tractor case. The counter gives each machine its own guid, because
        // those of earlier cases stay registered after they are moved away.
        engine::Component* m = c.load ? static_cast<engine::Component*>(Trailer("t" + std::to_string(n), c.load, c.kg))
                                      : Tractor("v" + std::to_string(n), 0);
        ++n;
        OnPoint(m);
        EXPECT_EQ(engine::Toast::current(), c.toast);
        EXPECT_EQ(engine::Toast::pendingCount(), 0) << "two colliders, one notice";
        EXPECT_EQ(point->visibleTrigger->activeSelf(), c.ready);
        OnPoint(m, false);
        EXPECT_EQ(point->objectToSale(), nullptr);
        EXPECT_FALSE(point->visibleTrigger->activeSelf());
        ClearToasts();
    }

    // The point now takes implements only, so a tractor is refused twice: on arrival and when the
    // offer is asked for. Clearing the toasts in between proves that the second refusal is a new
    // one.
    point->sellableTypes = {SellableTypes::Implement};
    VehicleStats* tractor = Tractor("v9", 0);
    OnPoint(tractor);
    EXPECT_EQ(engine::Toast::current(), "<color=red>O item <i>Trator_Teste</i> não pode ser vendido aqui!</color>");
    EXPECT_FALSE(point->visibleTrigger->activeSelf());
    ClearToasts();
    point->ShowVehicleStats();
    EXPECT_EQ(engine::Toast::current(), "<color=red>O item <i>Trator_Teste</i> não pode ser vendido aqui!</color>");
    EXPECT_FALSE(phone->ResaleScreen->activeSelf()) << "no offer";
}

// The three lists are deliberately misaligned, so a sale that used an index from one list in
// another would remove the wrong machine. Only a search by identity leaves v-keep and v-cargo in
// place.
TEST_F(ResalePointTest, ASaleTakesTheMachineOutOfEveryListAndPaysTheOfferWithoutSaving)
{
    VehicleStats* keep = Tractor("v-keep", 3);
    VehicleStats* sold = Tractor("v-sold", 50);
    // A machine registered without a saved record puts the lists out of step: the sale must not care.
    VehicleStats* cargo = Tractor("v-cargo", 0);
    farm.farm->gameData.vehiclesLoad.pop_back();
    // Moves the registry's last entry to the front. With the tractors registered in the order
    // keep, sold, cargo, this gives cargo, keep, sold: the sold one is at index 2 here but at
    // index 1 in the other two lists.
    std::rotate(registry->vehicles.begin(), registry->vehicles.end() - 1, registry->vehicles.end());
    OnPoint(sold);
    point->ShowVehicleStats();
    EXPECT_TRUE(phone->HomeScreen->activeSelf());
    EXPECT_TRUE(phone->ResaleScreen->activeSelf());
    EXPECT_EQ(point->productName->text, "Trator_Teste");
    EXPECT_EQ(point->productWorkedHours->text, "50");
    EXPECT_EQ(point->productPriceResale->text, "R$ 95.000,00");
    // 50 hours bring the rate to 47.5 per cent, and 200000 x 0.475 = 95000.
    EXPECT_EQ(point->saleValue, 95000);
    EXPECT_EQ(point->category, "Vehicles/Tratores");

    ClearToasts();
    // Taken before the sale, because the component pointer sold must not be used once its object
    // is gone. The reference tests false after the object is destroyed.
    engine::Ref<GameObject> soldObject(sold->gameObject());
    PressSale();
    EXPECT_FALSE(phone->ResaleScreen->activeSelf());
    EXPECT_FALSE(phone->HomeScreen->activeSelf());
    WaitSale();
    EXPECT_FLOAT_EQ(wallet().currency, 50000.0f + 95000.0f);
    EXPECT_EQ(engine::Toast::current(),
              "<color=green>Você recebeu um Pix de <i>R$ 95.000,00</i> de Ponto de venda.</color>");
    EXPECT_FALSE(Saved(farm.farm->gameData.vehiclesLoad, "v-sold"));
    EXPECT_TRUE(Saved(farm.farm->gameData.vehiclesLoad, "v-keep"));
    EXPECT_EQ(farm.farm->vehicles.size(), 2u);
    EXPECT_TRUE(Listed(farm.farm->vehicles, keep->gameObject()));
    EXPECT_TRUE(Listed(farm.farm->vehicles, cargo->gameObject()));
    EXPECT_TRUE(Registered(keep));
    EXPECT_TRUE(Registered(cargo));
    EXPECT_EQ(registry->vehicles.size(), 2u);
    // A further step lets the destruction finish before the reference is tested.
    harness.Step();
    EXPECT_FALSE(soldObject) << "destroyed";
    EXPECT_EQ(point->objectToSale(), nullptr);
    EXPECT_FALSE(farm.farm->isSaving) << "a sale starts no save";
    EXPECT_TRUE(harness.LogContains("Veículo removido: v-sold"));
}

// Three sales that must leave the balance at 50000: a rented tractor, one without a saved record
// and one with a blank category. In the first two the machine must also stay registered, so a
// refusal may not leave a half-finished removal behind.
TEST_F(ResalePointTest, RentedMachinesAndMachinesNoListKnowsAreNotSold)
{
    VehicleStats* rented = Tractor("v-rent", 10, false);
    OnPoint(rented);
    point->ShowVehicleStats();
    // Drops the notices from the arrival, so that the next toast read is the answer to the press.
    ClearToasts();
    PressSale();
    WaitSale();
    EXPECT_EQ(engine::Toast::current(), "<color=red>Esse veículo é alugado, você não pode vendê-lo.</color>");
    EXPECT_FLOAT_EQ(wallet().currency, 50000.0f);
    EXPECT_TRUE(Saved(farm.farm->gameData.vehiclesLoad, "v-rent"));
    EXPECT_TRUE(Registered(rented));
    EXPECT_EQ(point->objectToSale(), rented->gameObject()) << "it stays on the point";
    OnPoint(rented, false);

    VehicleStats* stranger = Tractor("v-none", 10);
    // Removes the record Tractor has just appended; the live list and the registry still know the
    // machine.
    farm.farm->gameData.vehiclesLoad.pop_back();
    OnPoint(stranger);
    point->ShowVehicleStats();
    PressSale();
    WaitSale();
    EXPECT_FLOAT_EQ(wallet().currency, 50000.0f);
    EXPECT_TRUE(Registered(stranger));
    EXPECT_FALSE(stranger->gameObject()->destroyPending());

    ClearToasts();
    stranger->category = " ";
    point->ShowVehicleStats();
    PressSale();
    WaitSale();
    EXPECT_TRUE(harness.LogContains("Sellable inválido para remoção."));
    EXPECT_FLOAT_EQ(wallet().currency, 50000.0f);
}

// An offer belongs to one machine and to one stay on the point. If the press simply sold whatever
// stood there at the last price shown, the big tractor would go for the 50000 offered for the
// small one.
TEST_F(ResalePointTest, TheOfferSellsOnlyTheMachineItWasMadeFor)
{
    VehicleStats* small = Tractor("v-small", 100);
    VehicleStats* big = Tractor("v-big", 0, true, "Trator_Grande", {30, 0, 20});
    OnPoint(small);
    point->ShowVehicleStats();
    EXPECT_EQ(point->saleValue, 50000);
    // A second machine drives in after the offer: it is the one on the point now.
    big->transform()->SetPosition({0, 0, 3});
    // Both tractors now stand inside the trigger, and the later arrival takes over as the object
    // for sale.
    harness.StepUntil([&] { return point->objectToSale() == big->gameObject(); });
    ClearToasts();
    PressSale();
    WaitSale();
    EXPECT_EQ(engine::Toast::current(), "<color=red>Peça a oferta deste item ao atendente antes de vender.</color>");
    EXPECT_FLOAT_EQ(wallet().currency, 50000.0f);
    EXPECT_TRUE(Registered(small));
    EXPECT_TRUE(Registered(big));

    // Asked again, the offer is the big tractor's own.
    point->ShowVehicleStats();
    // 70 per cent of 500000, as the big tractor has no worked hours.
    EXPECT_EQ(point->saleValue, 350000);
    PressSale();
    WaitSale();
    EXPECT_FLOAT_EQ(wallet().currency, 50000.0f + 350000.0f);
    EXPECT_TRUE(Registered(small));
    EXPECT_FALSE(Registered(big));

    // An offer ends when its machine leaves the point, though the phone may still show it.
    OnPoint(small, false);
    // The small tractor never left the trigger while the big one was sold, so it is driven off and
    // on again to become the object for sale.
    OnPoint(small);
    point->ShowVehicleStats();
    OnPoint(small, false);
    OnPoint(small);
    // Opened by hand so that the button can be clicked without a new offer being made. The refusal
    // then comes from the ended offer and not from a closed screen.
    phone->OpenScreen("ResaleScreen");
    ClearToasts();
    PressSale();
    WaitSale();
    EXPECT_EQ(engine::Toast::current(), "<color=red>Peça a oferta deste item ao atendente antes de vender.</color>");
    EXPECT_TRUE(Registered(small));
}

// Entering makes the farmer a child of the tractor, so destroying the tractor would take the
// farmer along unless he is detached first. The reference taken at the start shows that he
// survives, and the null parent shows that he was let go.
TEST_F(ResalePointTest, TheFarmerDrivingTheMachineGetsOutBeforeItIsSold)
{
    VehicleStats* tractor = Tractor("v-driven", 0);
    engine::Ref<GameObject> farmer(farm.player);
    farm.player->transform()->SetPosition(tractor->transform()->position() + Vector3{1.5f, 1, 0});
    registry->EnterVehicle(tractor);
    ASSERT_TRUE(registry->playerInsideVehicle);
    ASSERT_EQ(farm.player->transform()->parent(), tractor->transform());
    OnPoint(tractor);
    point->ShowVehicleStats();
    PressSale();
    WaitSale();
    harness.Step();
    EXPECT_FALSE(registry->playerInsideVehicle);
    ASSERT_TRUE(farmer) << "the farmer is not destroyed with it";
    EXPECT_EQ(farm.player->transform()->parent(), nullptr);
    EXPECT_TRUE(farm.player->activeSelf());
    EXPECT_FLOAT_EQ(wallet().currency, 50000.0f + 140000.0f);
}
} // namespace
