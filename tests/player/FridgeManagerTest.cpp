/*
 * Checks the fridge screen by reading its cards back as text and clicking them through the UI
 * driver, against the farmer's hunger and thirst. The fixture wires up the grid, the template and
 * three items, then runs a frame so that the cards exist before a test begins. The yard's clock
 * stands still here, so the levels move through the fridge alone and can be compared exactly.
 * Cards are looked up again for each click, because adding an item replaces them.
 */
#include "player/FridgeManager.h"
#include "PlayerFixture.h"
#include "engine/ui/Button.h"

using engine::GameObject;

namespace
{
// The fridge screen: a grid with a hidden card template (button, picture, label), over the farmer's yard.
class FridgeManagerTest : public PlayerFixture
{
  protected:
    FridgeManagerTest()
    {
        GameObject* canvas = MakeCanvas("FridgeUI");
        GameObject* grid = MakeBox("Grid", canvas, {100, 100, 900, 500}, false);
        // The template hangs on the canvas beside the grid, not inside it, so the grid's child
        // count covers the built cards alone.
        GameObject* card = MakeBox("Card", canvas, {100, 450, 200, 150});
        card->AddComponent<engine::Button>();
        GameObject* label = MakeBox("Label", card, {0, 0, 200, 30}, false);
        auto* tmpl = card->AddComponent<FridgeCard>();
        tmpl->label = label->AddComponent<engine::Text>();
        tmpl->image = card->GetComponent<engine::Image>();

        fridge = GameObject::Create("Fridge")->AddComponent<FridgeManager>();
        fridge->gridParent = grid->GetComponent<engine::RectTransform>();
        fridge->cardTemplate = tmpl;
        fridge->FridgeUI = canvas;
        fridge->items = {Item("Leite", "ui/fridge/leite.png", 2, 30, 10), Item("Suco", "", 0, 0, 20),
                         Item("Queijo", "", 5, 15, 0)};
        player->playerData->hunger = 80.0f;
        player->playerData->thirst = 95.0f;
        harness.Step(); // the grid is built at start
    }
    static std::shared_ptr<FridgeItem> Item(const char* name, const char* icon, int quantity, int food, int water)
    {
        auto item = std::make_shared<FridgeItem>();
        *item = FridgeItem{name, icon, quantity, food, water};
        return item;
    }
    // Read from the cards, not from the items, so a grid that was not refreshed after a change
    // shows up here.
    std::vector<std::string> Labels() const
    {
        std::vector<std::string> out;
        for (FridgeCard* card : fridge->cards())
            out.push_back(card->label ? card->label->text : "?");
        return out;
    }
    FridgeManager* fridge = nullptr;
};

TEST_F(FridgeManagerTest, TheGridHasOneCardPerItemWithItsNameCountAndPicture)
{
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Leite x2", "Suco x0", "Queijo x5"}));
    std::vector<FridgeCard*> cards = fridge->cards();
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0]->image->sprite, "ui/fridge/leite.png");
    EXPECT_NE(cards[0]->gameObject(), fridge->cardTemplate->gameObject());
    EXPECT_FALSE(fridge->cardTemplate->gameObject()->activeSelf());
    // Side by side in a row, not stacked on one spot.
    EXPECT_NE(engine::UiDriver::CenterOf(cards[0]->gameObject()).x,
              engine::UiDriver::CenterOf(cards[1]->gameObject()).x);
}

TEST_F(FridgeManagerTest, TappingACardEatsAndDrinksOneUnitAndAnEmptyCardDoesNothing)
{
    ASSERT_TRUE(driver.Click(fridge->cards()[0]->gameObject()));
    // 80 + 30 and 95 + 10 both overshoot, so the levels stop at 100, yet a whole unit is used up.
    EXPECT_FLOAT_EQ(player->playerData->hunger, 100.0f);
    EXPECT_FLOAT_EQ(player->playerData->thirst, 100.0f);
    EXPECT_EQ(fridge->items[0]->quantity, 1);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Leite x1", "Suco x0", "Queijo x5"}));

    // Lowered from 100 so that a drink from the empty juice card would be seen: its 20 water would
    // make 70.
    player->playerData->thirst = 50.0f;
    ASSERT_TRUE(driver.Click(fridge->cards()[1]->gameObject()));
    EXPECT_FLOAT_EQ(player->playerData->thirst, 50.0f);
    EXPECT_EQ(fridge->items[1]->quantity, 0);
    EXPECT_EQ(Labels().size(), 3u) << "the empty card stays";

    // One unit is left for two clicks: the first gives 50 + 10 = 60, the second must add nothing
    // and keep the count at 0.
    ASSERT_TRUE(driver.Click(fridge->cards()[0]->gameObject()));
    ASSERT_TRUE(driver.Click(fridge->cards()[0]->gameObject()));
    EXPECT_EQ(fridge->items[0]->quantity, 0);
    EXPECT_FLOAT_EQ(player->playerData->thirst, 60.0f) << "one more litre of milk, then none left";
}

TEST_F(FridgeManagerTest, AddingByNameJoinsTheItemOrAppendsANewOne)
{
    // A known name adds to the count, 5 + 3 = 8; an unknown one gets a card after the others.
    fridge->AddItem("Queijo", 3);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Leite x2", "Suco x0", "Queijo x8"}));
    fridge->AddItem("Pão", 2);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Leite x2", "Suco x0", "Queijo x8", "Pão x2"}));
    ASSERT_TRUE(driver.Click(fridge->cards()[3]->gameObject()));
    EXPECT_EQ(fridge->items[3]->quantity, 1);
    EXPECT_FLOAT_EQ(player->playerData->hunger, 80.0f) << "no food value";
    // Removed cards may still hang in the grid until a frame has run, so the children are counted
    // after it.
    harness.Step();
    EXPECT_EQ(fridge->gridParent->transform()->childCount(), 4) << "the old cards are gone";
}

TEST_F(FridgeManagerTest, ShowFridgeUiShowsAndHidesTheScreen)
{
    fridge->ShowFridgeUI(false);
    EXPECT_FALSE(fridge->FridgeUI->activeSelf());
    fridge->ShowFridgeUI(true);
    EXPECT_TRUE(fridge->FridgeUI->activeSelf());
}
} // namespace
