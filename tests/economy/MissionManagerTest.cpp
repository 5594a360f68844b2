/*
 * Drives the mission board through the life of an offer: filling up, pricing, delivery,
 * cancellation and a vehicle as cargo. An offer enters through Offer or the clock, selecting it
 * sets the price, accepting lights the origin, the farmer's visit there spawns the cargo, and his
 * visit to the destination pays and drops the offer. Some steps go through real clicks and
 * triggers, others call the board directly. Prices have a random part, so tests that check money
 * stub the draws, pass a price to SelectMission or read it from the card.
 */
#include <set>
#include <tuple>

#include "MissionFixture.h"
#include "economy/Money.h"
#include "engine/runtime/Log.h"

using namespace engine;

namespace
{
class MissionManagerTest : public MissionFixture
{
  protected:
    // Declared before the subscription that fills it, so it is built earlier and destroyed later
    // than the callback that writes to it.
    std::vector<std::string> warnings;
    LogSubscription sub{[this](const std::string& text, const std::string&, LogKind kind)
                        {
                            if (kind == LogKind::Warning)
                                warnings.push_back(text);
                        }};
    /// Fills the board with one offer: product p from origin o to destination d.
    void Offer(int p, const std::string& o, const std::string& d)
    {
        auto find = [&](const std::string& n)
        {
            for (const MapPoint& mp : board->mapPoints)
                if (mp.Name == n)
                    return mp;
            return MapPoint{};
        };
        board->GenerateMission(p, find(o), find(d));
    }
    /// Runs the clock from 06:59 into 07:00.
    void MorningComes()
    {
        clock->hour = 6;
        clock->minutes = 59;
        // Makes a frame's seconds times the multiplier come to 60 at whatever frame rate the
        // harness runs: 0.02 s a frame needs 3000.
        clock->timeMultiplier = 60.0f / harness.frameSeconds();
        harness.StepUntil([&] { return clock->hour == 7; });
        // Stops the clock again, so that frames stepped later don't carry the day onward.
        clock->timeMultiplier = 0.0f;
    }
};

// The board fills up to five offers at 07:00 and when a game starts later in the day, whatever it held
// before; never twice the same product, origin and destination, never to a destination within 50 m.
TEST_F(MissionManagerTest, TheBoardFillsToFiveDistinctOffersFarEnoughApart)
{
    struct Case
    {
        int before;
        bool atStart;
    };
    for (Case c :
         {Case{0, false}, Case{1, false}, Case{2, false}, Case{3, false}, Case{4, false}, Case{0, true}, Case{3, true}})
    {
        SCOPED_TRACE(std::to_string(c.before) + (c.atStart ? " offers, a start at 09:30" : " offers, at 07:00"));
        // Empties the list without touching the rows, so the row count at the end of the loop also
        // shows that a refill rebuilds them instead of adding to old ones.
        board->activeMissions.clear();
        // Four valid offers, all over 50 m and different from one another, so a case can start
        // with at most four.
        const std::tuple<int, const char*, const char*> earlier[] = {{0, "Casa do Sítio", "Mercado Central"},
                                                                     {3, "Posto Estrada", "Casa do Sítio"},
                                                                     {4, "Casa Agropecuária", "Posto Estrada"},
                                                                     {2, "Oficina do Zé", "Casa Agropecuária"}};
        for (int i = 0; i < c.before; ++i)
            Offer(std::get<0>(earlier[i]), std::get<1>(earlier[i]), std::get<2>(earlier[i]));
        if (c.atStart)
        {
            clock->hour = 9;
            clock->minutes = 30;
            clock->ApplyStartTime();
        }
        else
            MorningComes();
        ASSERT_EQ(board->activeMissions.size(), 5u);
        std::set<std::tuple<std::string, std::string, std::string>> seen;
        for (const auto& m : board->activeMissions)
        {
            EXPECT_TRUE(seen.insert({m->productTag.name, m->origin.Name, m->destination.Name}).second)
                << m->Description;
            EXPECT_GT(Vector3::Distance(m->origin.Position(), m->destination.Position()), 50.0f) << m->Description;
            EXPECT_NE(m->productTag.name, "Pão Caseiro");
        }
        EXPECT_EQ(board->cards().size(), 5u);
    }

    // One product with two combinations: two offers, and the board says so.
    board->activeMissions.clear();
    // Leaves the vegetables from the house: the market at 60 m and the butcher at 120 m qualify,
    // the workshop at 40 m does not, which makes two offers however often the board tries.
    board->productTags.resize(1);
    warnings.clear();
    board->GenerateMissions();
    EXPECT_EQ(board->activeMissions.size(), 2u);
    EXPECT_EQ(warnings, std::vector<std::string>{"Só consegui gerar 2 missões depois de 100 tentativas."});
    board->GenerateMissions();
    EXPECT_EQ(board->activeMissions.size(), 2u) << "still no third combination";
}

// Rewards with the random part stubbed: R(distance × freight) + noise, 150 for a sum of exactly 0; the fine
// shows 15 % with cents and charges it rounded halves to even, even below zero.
TEST_F(MissionManagerTest, RewardsAndFinesFollowTheDistanceAndTheRounding)
{
    struct RewardCase
    {
        float distance;
        int freight, noise, reward;
    };
    // 60 × 1 − 50 is 10; 50 × 1 − 50 is 0 and becomes 150; 70.5 × 2 is 141, plus 49 is 190. The
    // distances 2.5 and 3.5 are both halves and go to their even neighbours 2 and 4.
    for (RewardCase c : {RewardCase{60, 1, 0, 60}, RewardCase{60, 1, -50, 10}, RewardCase{50, 1, -50, 150},
                         RewardCase{70.5f, 2, 49, 190}, RewardCase{2.5f, 1, 0, 2}, RewardCase{3.5f, 1, 0, 4}})
        EXPECT_EQ(MissionManager::Reward(c.distance, c.freight, c.noise), c.reward) << c.distance << " " << c.noise;
    // 15 % of 150 is 22.5, a half that goes down to the even 22; 15 % of 1234 is 185.1.
    EXPECT_EQ(MissionManager::FineCharged(150), 22);
    EXPECT_EQ(MissionManager::FineCharged(1234), 185);

    // On the board: 60 m at 1 real a metre, noise −60 + 60 → 0 → 150.
    Offer(0, "Casa do Sítio", "Mercado Central");
    // The lowest draw, −50, leaves 60 − 50 = 10 for this offer.
    StubDraws({{-50, 50}}, {-50});
    board->PopulateMissionsUI();
    ASSERT_EQ(board->cards().size(), 1u);
    MissionCard* card = board->cards()[0];
    EXPECT_EQ(card->price, 10);
    StubDraws({{-50, 50}}, {0});
    board->PopulateMissionsUI();
    // Read again after the rebuild, since a pointer from before it need not be a row of the board
    // any more.
    card = board->cards()[0];
    EXPECT_EQ(card->price, 60) << "every rebuild draws again";
    EXPECT_EQ(card->rewardLabel->text, "R$ 60,00");

    // The price passed here, not the 60 on the card, counts for the mission: 15 % of 150 gives the
    // 22,5 on the label.
    board->SelectMission(0, 150);
    EXPECT_EQ(board->missionReward->text, "R$ 150,00");
    EXPECT_EQ(board->missionFine->text, "22,5");
    board->AccpetMission();
    // Less than the fine, so the charge has to take the balance below zero: 10 − 22 = −12. The
    // toast names 22,50 while 22 is booked.
    wallet().currency = 10.0f;
    ClearToasts();
    board->DeclineMission();
    EXPECT_EQ(Toast::current(), "Missao Caixa de Legumes cancelada com multa no valor de R$ 22,50.");
    EXPECT_FLOAT_EQ(wallet().currency, -12.0f) << "22 charged, below zero";
}

// A whole delivery: accept, the origin's marker and the minimap; the cargo at the origin's spawn point; a
// cargo 16 m off the destination is refused, at 14 m it pays through Pix; the board forgets the offer.
TEST_F(MissionManagerTest, ADeliveryRunsFromTheOriginToTheDestinationAndPays)
{
    Offer(0, "Casa do Sítio", "Mercado Central");
    // A second offer gives the test a row to click during the delivery and something that must
    // stay on the board after it.
    Offer(3, "Posto Estrada", "Casa do Sítio");
    // Refers to the offer the board holds, so it must not be used after the second hand-over, when
    // the board drops that offer.
    Mission& m = *board->activeMissions[0];
    EXPECT_EQ(m.shortName, "Missão: Casa do Sítio");
    EXPECT_EQ(m.Description, "Buscar Caixa de Legumes na Casa do Sítio\ne levar para Mercado Central.");
    ASSERT_EQ(board->cards().size(), 2u);
    EXPECT_EQ(board->cards()[0]->missionDescriptionLabel->text, "Missão: Casa do Sítio\r\n\t• Caixa de Legumes.");
    EXPECT_EQ(board->cards()[0]->timeLabel->text, "24");
    MissionDestination* origin = Dest("Casa do Sítio");
    MissionDestination* destination = Dest("Mercado Central");
    EXPECT_FALSE(origin->MarkerShown());
    EXPECT_FALSE(origin->pointSpawItem->activeSelf());

    // The random part isn't stubbed here, so the price is taken from the card and compared from
    // then on; 60 m with noise from −50 to 49 puts it between 10 and 109.
    const int price = board->cards()[0]->price;
    ASSERT_TRUE(driver.Click(board->cards()[0]->gameObject()));
    EXPECT_EQ(board->selectedMission.get(), &m);
    EXPECT_EQ(m.totalPrice, price);
    EXPECT_EQ(board->missionDescription->text,
              "Missão: Casa do Sítio\r\n<size=36> <color=yellow>Produto: Caixa de Legumes. </color>\r\n\r\n<size=36>"
              "Buscar Caixa de Legumes na Casa do Sítio\ne levar para Mercado Central.\r\n\r\n<size=42> "
              "<color=green>Objetivo:\r\n\t• Ir até Casa do Sítio \r\n\t• Levar até Mercado Central \r\n\r\nPrazo: "
              "\r\n\t• 24h\t");
    EXPECT_TRUE(board->acceptMission->gameObject()->activeSelf());
    EXPECT_FALSE(board->declineMission->gameObject()->activeSelf());
    ASSERT_TRUE(driver.Click(board->acceptMission->gameObject()));
    EXPECT_TRUE(m.missionOpened);
    EXPECT_TRUE(origin->isOrigin);
    EXPECT_TRUE(origin->MarkerShown());
    EXPECT_TRUE(origin->pointSpawItem->activeSelf());
    EXPECT_FALSE(destination->MarkerShown());
    EXPECT_TRUE(board->declineMission->gameObject()->activeSelf());
    EXPECT_TRUE(minimap->missionTargetUI->gameObject()->activeSelf());
    // The marker follows the current point at one unit a metre with x reversed: 100 becomes −100
    // for the origin, and after the pick-up the market's 160 becomes −160.
    EXPECT_EQ(minimap->missionTargetUI->anchoredPosition, (Vector2{-100, 0}));

    // Another row while this one runs: a reminder, the selection stays.
    ClearToasts();
    ASSERT_TRUE(driver.Click(board->cards()[1]->gameObject()));
    EXPECT_EQ(Toast::current(), "Finalize a Missão atual: Missão: Casa do Sítio");
    EXPECT_EQ(board->selectedMission.get(), &m);

    ClearToasts();
    Visit(origin, [&] { return board->Cargo() != nullptr; });
    GameObject* cargo = board->Cargo();
    ASSERT_NE(cargo, nullptr);
    EXPECT_EQ(cargo->name(), "Caixa");
    EXPECT_LT(Vector3::Distance(cargo->transform()->position(), origin->pointSpawItem->transform()->position()), 0.5f);
    EXPECT_TRUE(m.catchPackage);
    EXPECT_FALSE(origin->MarkerShown());
    EXPECT_TRUE(destination->MarkerShown());
    EXPECT_EQ(minimap->missionTargetUI->anchoredPosition, (Vector2{-160, 0}));
    EXPECT_EQ(Toast::current(), "Leve o produto Caixa de Legumes até o local demarcado no mapa!");

    const float balance = wallet().currency;
    auto put = [&](float metres)
    {
        // Kinematic, so that gravity and contacts don't move the crate between placing it and the
        // farmer's arrival. The offset runs along z alone, which makes the distance to the point
        // exactly the given metres.
        cargo->GetComponent<Rigidbody>()->isKinematic = true;
        cargo->transform()->SetPosition(destination->transform()->position() + Vector3{0, 0, metres});
    };
    put(16.0f);
    // Without this an earlier toast would satisfy the wait below at once.
    ClearToasts();
    Visit(destination, [] { return !Toast::current().empty(); });
    EXPECT_EQ(Toast::current(),
              "Para concluir a missão Missão: Casa do Sítio, precisa trazer o Caixa de Legumes até esse ponto.");
    EXPECT_FLOAT_EQ(wallet().currency, balance) << "no money yet";

    put(14.0f);
    ClearToasts();
    Ref<GameObject> cargoRef(cargo);
    Visit(destination, [&] { return board->activeMissions.size() == 1; });
    EXPECT_EQ(Toast::current(), "Missão concluída! +" + money::Currency(static_cast<float>(price)));
    EXPECT_FLOAT_EQ(wallet().currency, balance + static_cast<float>(price));
    // Toasts come one after the other, so the Pix message has to be awaited; rfind with position 0
    // tests that the text starts with the tag.
    harness.StepUntil([] { return Toast::current().rfind("<color=green>", 0) == 0; });
    EXPECT_EQ(Toast::current(), "<color=green>Você recebeu um Pix de <i>" + money::Currency(static_cast<float>(price)) +
                                    "</i> de Recompensa da Missão: Missão: Casa do Sítio.</color>");
    EXPECT_FALSE(cargoRef) << "the cargo is gone";
    EXPECT_FALSE(destination->MarkerShown());
    EXPECT_FALSE(origin->isOrigin);
    EXPECT_FALSE(origin->pointSpawItem->activeSelf());
    EXPECT_FALSE(minimap->missionTargetUI->gameObject()->activeSelf());
    EXPECT_FALSE(board->UnderWay());
    ASSERT_EQ(board->cards().size(), 1u);
    EXPECT_EQ(board->activeMissions[0]->origin.Name, "Posto Estrada");
}

// A declined offer stays on the board as new: picked again, it runs from the start and spawns its cargo.
TEST_F(MissionManagerTest, ADeclinedOfferCanBeTakenAgainAndSpawnsItsCargoAgain)
{
    Offer(0, "Casa do Sítio", "Mercado Central");
    MissionDestination* origin = Dest("Casa do Sítio");
    MissionDestination* destination = Dest("Mercado Central");
    driver.Click(board->cards()[0]->gameObject());
    board->AccpetMission();
    Visit(origin, [&] { return board->Cargo() != nullptr; });
    Ref<GameObject> first(board->Cargo());
    board->DeclineMission();
    // Destruction takes effect as frames run, so the handle is checked after a step.
    harness.Step();
    EXPECT_FALSE(first) << "the cargo goes with the cancelled delivery";
    ASSERT_EQ(board->activeMissions.size(), 1u);
    // Bound after the cancellation; the later comparison with the selected mission shows that the
    // same object is taken again, not a new copy.
    const Mission& m = *board->activeMissions[0];
    EXPECT_FALSE(m.missionOpened);
    EXPECT_FALSE(m.catchPackage);
    EXPECT_FALSE(board->UnderWay());
    EXPECT_FALSE(destination->MarkerShown()) << "no marker is left lit";
    EXPECT_FALSE(minimap->missionTargetUI->gameObject()->activeSelf());

    driver.Click(board->cards()[0]->gameObject());
    EXPECT_EQ(board->selectedMission.get(), &m);
    board->AccpetMission();
    EXPECT_TRUE(origin->MarkerShown());
    Visit(origin, [&] { return board->Cargo() != nullptr; });
    EXPECT_NE(board->Cargo(), nullptr) << "picked again, it spawns its cargo again";
}

// A cargo that is a vehicle joins the registry without a saved record: a rental paid meanwhile still takes
// out its own machine, and completing while the farmer drives the cargo takes him out before it goes.
TEST_F(MissionManagerTest, AVehicleCargoIsUnsavedAndTheFarmerGetsOutBeforeItGoes)
{
    // A freight of 8 over the 60 m to the market gives the 480 passed to SelectMission below.
    board->productTags.push_back(Product("Moto Nova", {PointType::Casa}, {PointType::Mercado}, 8, "Moto"));
    Offer(static_cast<int>(board->productTags.size()) - 1, "Casa do Sítio", "Mercado Central");
    // A rented tractor, registered before the cargo.
    GameObject* tractor = GameObject::Create("Trator_4x4");
    tractor->transform()->SetPosition({0, 0, 30});
    auto* rented = tractor->AddComponent<VehicleStats>();
    rented->guid = "rent-1";
    farm.farm->vehicles.emplace_back(tractor);
    registry->RegisterVehicle(rented);
    VehicleLoad rec;
    rec.prefabName = "Trator_4x4";
    rec.category = "Vehicles/Tratores";
    rec.Guid = "rent-1";
    farm.farm->gameData.vehiclesLoad.push_back(rec);
    const std::size_t saved = farm.farm->gameData.vehiclesLoad.size();

    board->SelectMission(0, 480);
    board->AccpetMission();
    Visit(Dest("Casa do Sítio"), [&] { return board->Cargo() != nullptr; });
    auto* moto = board->Cargo()->GetComponent<VehicleStats>();
    ASSERT_NE(moto, nullptr);
    // The cargo stands behind the tractor in the registry but has no saved record, so positions in
    // the two lists need not correspond and a removal has to go by GUID.
    EXPECT_EQ(registry->vehicles.back().get(), moto);
    EXPECT_EQ(farm.farm->gameData.vehiclesLoad.size(), saved) << "no record for the cargo";

    Ref<VehicleStats> rentedRef(rented);
    // The tractor is registered as rent-1, so the match has to ignore case.
    ASSERT_TRUE(DebitCard::RemoveVehicleOffWorld("RENT-1", "Vehicles/Tratores"));
    harness.Step();
    EXPECT_FALSE(rentedRef) << "the rented tractor, found by its GUID";
    ASSERT_NE(board->Cargo(), nullptr);
    EXPECT_EQ(registry->vehicles.back().get(), moto) << "the cargo stays registered";

    // Ridden to the market and handed over while still on it.
    farm.player->transform()->SetPosition(moto->transform()->position() + Vector3{1, 0, 0});
    harness.Step();
    registry->EnterVehicle(moto);
    ASSERT_TRUE(registry->playerInsideVehicle);
    // Five metres off is near enough for the hand-over, yet outside the 1.5 m reach of the
    // trigger, so the direct call to PlayerEntered below stands in for the trigger's report.
    moto->transform()->SetPosition(Dest("Mercado Central")->transform()->position() + Vector3{5, 0, 0});
    Ref<VehicleStats> motoRef(moto);
    // A farmer who is riding is a child of the vehicle and would be destroyed with it; this handle
    // shows whether he was taken out first.
    Ref<GameObject> farmer(farm.player);
    board->PlayerEntered(*Dest("Mercado Central"));
    harness.Step();
    EXPECT_FALSE(registry->playerInsideVehicle);
    ASSERT_TRUE(farmer) << "the farmer went with the cargo";
    EXPECT_EQ(farm.player->transform()->parent(), nullptr) << "the farmer is out, not under the destroyed cargo";
    EXPECT_FALSE(motoRef);
    for (const Ref<VehicleStats>& v : registry->vehicles)
        EXPECT_NE(v.get(), moto);
    EXPECT_TRUE(board->activeMissions.empty());
}
} // namespace
