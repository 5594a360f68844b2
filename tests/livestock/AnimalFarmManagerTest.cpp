#include <gtest/gtest.h>

#include "LivestockFixture.h"
#include "engine/runtime/Log.h"

using namespace engine;

namespace
{
class AnimalFarmManagerTest : public LivestockFixture
{
  protected:
    std::vector<std::string> Logged(const std::vector<std::string>& all, const std::string& start)
    {
        std::vector<std::string> out;
        for (const std::string& s : all)
            if (s.rfind(start, 0) == 0)
                out.push_back(s);
        return out;
    }
    std::vector<std::string> logs;
    LogSubscription sub{[this](const std::string& text, const std::string&, LogKind) { logs.push_back(text); }};
};

// What a sack does to a trough, from a real drop through the trough's trigger: the level is set once, in
// percent of a full trough (a group of 10 at 0.1 kg each holds 1 kg), and a used sack leaves the world and
// the saved food list; a wrong kind or a full trough keeps the sack and says why.
TEST_F(AnimalFarmManagerTest, ASackDroppedInATroughFillsItOnceOrIsRefusedWithItsReason)
{
    struct Case
    {
        const char* what;
        int quantity;
        float minFood;
        float level;
        int kg;
        FoodType type;
        float levelAfter;
        bool usedUp;
        const char* said;
    };
    const Case cases[] = {
        {"empty trough, a sack larger than it", 10, 0.1f, 0.0f, 20, FoodType::CowFood, 100.0f, true, ""},
        {"half full, 1 kg tops it up", 10, 0.1f, 50.0f, 1, FoodType::CowFood, 100.0f, true, ""},
        {"part of a large trough", 20, 0.5f, 40.0f, 2, FoodType::CowFood, 60.0f, true, ""},
        {"starving, the sack brings it back up", 10, 0.1f, -10.0f, 1, FoodType::CowFood, 90.0f, true, ""},
        {"full", 10, 0.1f, 100.0f, 5, FoodType::CowFood, 100.0f, false, "Pote cheio: 1/1 kg"},
        {"wrong food", 10, 0.1f, 30.0f, 5, FoodType::PigFood, 30.0f, false,
         "Esse alimento não pode ser adicionado aqui!."},
    };
    Build({Cows(10)});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        group(0).quantity = c.quantity;
        group(0).minFoodPerAnimal = c.minFood;
        group(0).foodAmount = c.level;
        logs.clear();
        Food* sack = DropSack(0, c.kg, c.type);
        const std::optional<std::string> guid = sack->guid;
        const std::size_t saved = farm.farm->gameData.foodsLoad.size();
        EXPECT_EQ(Settle(sack), c.usedUp);
        EXPECT_NEAR(group(0).foodAmount, c.levelAfter, 1e-4f);
        if (c.usedUp)
        {
            EXPECT_NEAR(trough(0)->foodFill->localScale().x, c.levelAfter / 100.0f, 1e-4f) << "the trough shows it";
        }
        auto inSave = std::find_if(farm.farm->gameData.foodsLoad.begin(), farm.farm->gameData.foodsLoad.end(),
                                   [&](const FoodLoad& f) { return f.Guid == guid; });
        EXPECT_EQ(inSave == farm.farm->gameData.foodsLoad.end(), c.usedUp);
        EXPECT_EQ(farm.farm->gameData.foodsLoad.size(), c.usedUp ? saved - 1 : saved);
        if (*c.said)
        {
            EXPECT_EQ(Logged(logs, c.said).size(), 1u) << c.said;
        }
        if (!c.usedUp)
        {
            farm.farm->RemoveFoodItemById(guid);
            Destroy(sack->gameObject());
            harness.Step();
        }
    }
}

// The clock's ticks: 5 points every 20 game minutes; a level below 0 kills 1 to 9 animals each tick (the
// draw stubbed) and never below 0; each game day ages the herd, takes 3 health while the level is 5 or less
// and adds products, twice the count above health 50.
TEST_F(AnimalFarmManagerTest, TheClockFeedsAgesAndStarvesTheGroupsOnItsTicks)
{
    Build({Cows(7, 100.0f, 50.0f), Cows(7, 100.0f, 51.0f), Pigs(4, 8.0f)});
    RunMinutes(20);
    EXPECT_FLOAT_EQ(group(0).foodAmount, 95.0f);
    EXPECT_FLOAT_EQ(group(2).foodAmount, 3.0f);
    EXPECT_NEAR(trough(2)->foodFill->localScale().x, 0.03f, 1e-5f);
    RunMinutes(19);
    EXPECT_FLOAT_EQ(group(2).foodAmount, 3.0f) << "nothing between ticks";

    // Two deaths of 3 (an offset of 2 in 1..9), then more than are left.
    std::vector<std::uint32_t> draws = {0x40000000u, 0xF0000000u};
    std::size_t next = 0;
    Random::SetSource([&] { return draws[std::min(next++, draws.size() - 1)]; });
    RunMinutes(1);
    EXPECT_FLOAT_EQ(group(2).foodAmount, -2.0f);
    EXPECT_EQ(group(2).quantity, 1) << "3 of 4 died";
    EXPECT_EQ(group(0).quantity, 7) << "a fed group draws nothing and loses nothing";
    RunMinutes(20);
    EXPECT_EQ(group(2).quantity, 0) << "never below 0";
    EXPECT_FLOAT_EQ(group(2).foodAmount, -7.0f) << "the level is not clamped";
    Random::SetSource(nullptr);

    // On to the first game day (1440 minutes since the manager registered its ticks).
    const float before = group(2).health;
    group(0).foodAmount = group(1).foodAmount = 1000.0f;
    RunMinutes(1440 - 60);
    EXPECT_FLOAT_EQ(group(0).age, 1.0f);
    EXPECT_EQ(group(0).productStock, 7) << "health 50";
    EXPECT_EQ(group(1).productStock, 14) << "health 51";
    EXPECT_EQ(group(2).productStock, 0) << "pigs produce nothing";
    EXPECT_FLOAT_EQ(group(2).health, before - 3.0f);
    EXPECT_FLOAT_EQ(group(0).health, 50.0f) << "a fed group keeps its health";
    EXPECT_NEAR(group(0).biomass, 0.03f + 0.42f / (1.0f + std::exp(-6.0f * (0.25f - 0.5f))), 1e-6f);
    EXPECT_EQ(manager->rows()[2]->quantityText->text, "Qtd: 0");
}

TEST(AnimalGroupTest, PriceFeedAndGrowthFollowTheirRules)
{
    AnimalGroup g;
    g.basePrice = 100.0f;
    g.maxPrice = 300.0f;
    g.age = 5.0f;
    g.health = 80.0f;
    EXPECT_FLOAT_EQ(g.CalculateSellPrice(), 180.0f);
    g.age = 20.0f;
    g.health = 150.0f;
    EXPECT_FLOAT_EQ(g.CalculateSellPrice(), 300.0f) << "age and health shares top out at 1";

    struct Quality
    {
        float given, kept, healthFrom, healthTo;
    };
    for (Quality q :
         {Quality{-5, 0, 50, 49}, Quality{105, 100, 50, 52}, Quality{70, 70, 50, 52}, Quality{40, 40, 50, 51},
          Quality{39, 39, 50, 49}, Quality{80, 80, 99.5f, 100}, Quality{10, 10, 0.5f, 0}})
    {
        g.health = q.healthFrom;
        g.foodAmount = 10.0f;
        g.Feed(5.0f, q.given);
        EXPECT_FLOAT_EQ(g.foodQuality, q.kept) << q.given;
        EXPECT_FLOAT_EQ(g.health, q.healthTo) << q.given;
        EXPECT_FLOAT_EQ(g.foodAmount, 15.0f);
    }

    AnimalGroup young;
    young.age = -1.0f;
    young.foodAmount = 100.0f;
    young.AgeOneDay();
    EXPECT_NEAR(young.biomass, 0.03f + 0.42f / (1.0f + std::exp(3.0f)), 1e-6f) << "age 0: 4.7 % of the span";
    young.age = 10.0f;
    young.AgeOneDay();
    EXPECT_NEAR(young.biomass, 0.03f + 0.42f / (1.0f + std::exp(-3.0f)), 1e-6f) << "past totalDays: 95.3 %";

    AnimalGroup stock;
    stock.producesGoods = true;
    stock.productStock = -2;
    EXPECT_EQ(stock.CollectProducts(), 0);
    EXPECT_EQ(stock.productStock, -2) << "a negative stock reads as 0 and stays";
}

// A sale pays the group's price into the wallet and empties its slot; every other trough keeps feeding its
// own group, and the next sale empties the right slot too.
TEST_F(AnimalFarmManagerTest, AfterASaleEachTroughFeedsItsOwnGroupAndTheSalePays)
{
    AnimalGroup cows = Cows(7);
    cows.age = 5.0f;
    AnimalGroup pigs = Pigs(5, 20.0f);
    AnimalGroup more = Cows(3, 20.0f);
    more.animalType = "Bois";
    Build({cows, pigs, more});
    const float balance = wallet().currency;
    ClearToasts();
    manager->SellGroup(0);
    EXPECT_FLOAT_EQ(wallet().currency, balance + 1260.0f) << "7 × 180";
    EXPECT_EQ(Toast::current(), "<color=green>Você recebeu um Pix de <i>R$ 1.260,00</i> de Venda de Vacas.</color>");
    EXPECT_EQ(Logged(logs, "Vendeu grupo de Vacas por 1260").size(), 1u);
    EXPECT_FALSE(trough(0)->gameObject()->activeSelf());
    ASSERT_EQ(manager->groups.size(), 2u);
    EXPECT_EQ(trough(1)->animalGroupIndex, 0);
    EXPECT_EQ(trough(2)->animalGroupIndex, 1);

    Food* sack = DropSack(2, 1, FoodType::CowFood);
    ASSERT_TRUE(Settle(sack));
    EXPECT_FLOAT_EQ(manager->groups[1]->foodAmount, 100.0f) << "the bulls' trough fed the bulls";
    EXPECT_FLOAT_EQ(manager->groups[0]->foodAmount, 20.0f) << "the pigs were not fed";
    RunMinutes(20);
    EXPECT_NEAR(trough(1)->foodFill->localScale().x, 0.15f, 1e-5f) << "the pigs' trough shows the pigs";
    EXPECT_NEAR(trough(2)->foodFill->localScale().x, 0.95f, 1e-5f);

    // The row of the bulls sells the bulls and empties their slot, whatever their index.
    ASSERT_EQ(manager->rows().size(), 2u);
    ClearToasts();
    driver.Click(manager->rows()[1]->sellButton->gameObject());
    ASSERT_EQ(manager->groups.size(), 1u);
    EXPECT_EQ(manager->groups[0]->animalType, "Porcos");
    EXPECT_TRUE(trough(1)->gameObject()->activeSelf());
    EXPECT_FALSE(trough(2)->gameObject()->activeSelf());
}

TEST_F(AnimalFarmManagerTest, CollectingPaysTheProductsAtTheSlotsPrice)
{
    AnimalGroup cows = Cows(7);
    cows.productStock = 14;
    Build({cows});
    const float balance = wallet().currency;
    driver.Click(manager->rows()[0]->collectButton->gameObject());
    EXPECT_EQ(group(0).productStock, 0);
    EXPECT_FLOAT_EQ(wallet().currency, balance + 42.0f) << "14 at 3 reais";
    EXPECT_EQ(Logged(logs, "Coletou 14 Leite do viveiro Vacas").size(), 1u);
}

// The groups are saved under "<map>_AnimalGroups" in Animals/AnimalGroups.json: a new map writes the scene's
// herd, a later start reads the file in place of the scene's list, and groups beyond the slots live on
// without a trough.
TEST_F(AnimalFarmManagerTest, TheHerdIsSavedPerMapAndGroupsBeyondTheSlotsHaveNoTrough)
{
    Build({Cows(7), Pigs(5), Cows(3), Pigs(2)});
    EXPECT_EQ(Logged(logs, "Não há viveiros disponíveis do tipo Pasto no mapa!").size(), 1u);
    for (int i = 0; i < kSlots; ++i)
    {
        EXPECT_EQ(trough(i)->animalGroupIndex, i);
        EXPECT_EQ(manager->farmSlots[static_cast<std::size_t>(i)].currentGroup,
                  manager->groups[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(manager->SlotOf(&group(3)), nullptr);
    EXPECT_EQ(manager->rows().size(), 4u) << "the fourth group keeps its row";

    const std::string file = AnimalFarmManager::FilePath(fakes::Farm::kMap);
    EXPECT_EQ(file, "Fazenda Teste/Animals/AnimalGroups.json");
    Json stored;
    ASSERT_TRUE(SaveFile::LoadJson(file, "Fazenda Teste_AnimalGroups", stored));
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[1]["animalType"], "Porcos");
    EXPECT_EQ(stored[1]["foodType"], 2);

    group(0).quantity = 6;
    group(1).age = 3.0f;
    SaveHooks::Get().saveAnimalsGroup(); // as the full save does
    Destroy(manager->gameObject());
    for (FarmSlot& s : manager->farmSlots)
        Destroy(s.slotObject->gameObject());
    harness.Step();
    logs.clear();
    Build({Cows(1)});
    ASSERT_EQ(manager->groups.size(), 4u) << "the file, not the scene's herd";
    EXPECT_EQ(group(0).quantity, 6);
    EXPECT_FLOAT_EQ(group(1).age, 3.0f);
    EXPECT_EQ(trough(1)->foodType, FoodType::PigFood);
}
} // namespace
