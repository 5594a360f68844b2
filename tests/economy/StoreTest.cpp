/*
 * Drives a vehicle shop through its interface and checks what a purchase or a rental leaves
 * behind. The usual path opens a sales point, clicks a card to fill the detail panel, then either
 * rents or goes on to the instalment table, picks a count and finalizes. Wallet, farm, parking
 * slots and the picked count are state that lasts through a test, so one step affects the next.
 * Where colliders are placed or moved by hand, the harness steps a few frames before a slot is
 * read. The icon test at the end stands apart and uses real files.
 */
#include "StoreFixture.h"
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "economy/Money.h"
#include "economy/StoreManager.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Log.h"
#include "engine/storage/Paths.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace
{
using StoreTest = StoreFixture;

/// Lower-case hexadecimal digits in the hyphenated 8-4-4-4-12 form.
bool IsGuidText(const std::string& s)
{
    // 32 digits and 4 hyphens make 36 characters; with the length settled first, the loop needs no
    // check for a text that ends early.
    if (s.size() != 36)
        return false;
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        // Each hyphen follows the groups before it: 8, then 8 + 1 + 4 = 13, 18 and 23. The last
        // group of 12 fills indexes 24 to 35.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = s[i];
        // A hyphen is refused in a digit's place just as a digit is in a hyphen's, and upper-case
        // A to F fail as well.
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

TEST_F(StoreTest, OpeningAShopListsItsItemsAtItsPriceFactorAndNamesTheShop)
{
    // The factor scales the catalogue price. The second item is 100000 in the tests that leave the
    // factor alone, and 100000 x 0.9 = 90000 on its simple card below.
    point->percentSeller = 0.9f;
    point->OpenStore();
    EXPECT_TRUE(store->panelStore->activeSelf());
    std::vector<StoreCard*> cards = store->cards();
    ASSERT_EQ(cards.size(), 3u) << "a line without a catalogue entry still gets its card";
    EXPECT_EQ(cards[0]->statsProduct->text,
              "Modelo: Trator\r\nMarca: Verde\r\nPotência: 150\r\nTipo: Vehicle\r\nPeso: 4200\r\nPreço: 180000\r");
    EXPECT_EQ(cards[0]->storeItem->storeName, "Concessionária");
    // Different x centres show that the layout has placed the cards side by side instead of
    // leaving them on top of each other.
    EXPECT_NE(engine::UiDriver::CenterOf(cards[0]->gameObject()).x,
              engine::UiDriver::CenterOf(cards[1]->gameObject()).x);
    // Without a catalogue entry there is no price to scale, so the card says that the price is
    // unavailable instead of showing a number.
    EXPECT_NE(cards[2]->statsProduct->text.find("Preço: indisponível"), std::string::npos);

    // The shop type is changed on the same point, and the store is opened again so that the cards
    // are rebuilt with the shorter text.
    point->storeType = StorePoint::StoreType::Simple;
    point->OpenStore();
    EXPECT_EQ(store->cards()[1]->statsProduct->text, "Trator Barato\r\nR$ 90000\r\nVerde");
    // CardText takes the final price directly, which lets a fraction be tested. It is written with
    // a decimal comma and no thousands separator, unlike the R$ 100.000,00 of the detail panel.
    EXPECT_EQ(StoreManager::CardText(point->storeItems[0], StorePoint::StoreType::Simple, 111111.3f),
              "Trator\r\nR$ 111111,3\r\nVerde");
}

TEST_F(StoreTest, TheDetailPanelSetsEveryLabelForEachItem)
{
    point->OpenStore();
    ASSERT_TRUE(driver.Click(store->cards()[1]->gameObject())); // power 0, capacity 500
    EXPECT_EQ(info->labelItemName->text, "Modelo: Trator Barato");
    EXPECT_EQ(info->labelItemCategory->text, "Categoria: Vehicles/Tratores");
    EXPECT_EQ(info->labelItemWeight->text, "Peso: 4200");
    // A value of zero hides its label instead of printing a 0, so this item shows its capacity but
    // neither power nor fuel.
    EXPECT_FALSE(info->labelItemHP->gameObject()->activeSelf());
    EXPECT_TRUE(info->labelItemCapacity->gameObject()->activeSelf());
    EXPECT_EQ(info->labelItemCapacity->text, "Capacidade: 500");
    EXPECT_FALSE(info->labelItemFuelLitters->gameObject()->activeSelf());
    EXPECT_EQ(TextOf(info->bntGoToCart.get()), "R$ 100.000,00");
    EXPECT_EQ(TextOf(info->bntRent.get()), "R$ 300,00");

    // The next item shows what it has, without a reset in between.
    ASSERT_TRUE(driver.Click(store->cards()[0]->gameObject()));
    // The power label was hidden by the previous item. If filling the panel only ever hid labels,
    // it would stay hidden here although this item has 150.
    EXPECT_TRUE(info->labelItemHP->gameObject()->activeSelf());
    EXPECT_EQ(info->labelItemHP->text, "Potência: 150");
    EXPECT_FALSE(info->labelItemCapacity->gameObject()->activeSelf());
    EXPECT_EQ(info->labelItemFuelLitters->text, "Combustivel: 180");
    EXPECT_EQ(info->labelItemConsumo->text, "Comb. Consumo: 12");

    info->CloseItemInfo();
    // Closing empties the label but leaves it active, so what hides a label is the item being
    // shown and not the closed state.
    EXPECT_TRUE(info->labelItemHP->gameObject()->activeSelf());
    EXPECT_EQ(info->labelItemHP->text, "");
}

TEST_F(StoreTest, TheInstalmentTableOffersTenCountsWithTheirInterest)
{
    point->OpenStore();
    ASSERT_TRUE(driver.Click(store->cards()[1]->gameObject()));
    ASSERT_TRUE(driver.Click(info->bntGoToCart->gameObject()));
    EXPECT_TRUE(info->panelInstallments->activeSelf());
    EXPECT_EQ(info->totalPrice->text, "Valor da Compra: R$ 100.000,00");
    // The opening text has a space before the x, while the text after a pick, checked at the end
    // of this test, has none.
    EXPECT_EQ(info->selectedInstallments->text, "Compra Parcelada:\r\n1 x");
    // Up to 5 instalments the price is simply divided, as in 100000 / 5 = 20000. From 10 on the
    // total includes interest and is shown too: 106618.67 / 12 gives 8884.89.
    const std::vector<std::string> expected = {"1x R$ 100.000,00 (sem juros)",
                                               "2x R$ 50.000,00 (sem juros)",
                                               "5x R$ 20.000,00 (sem juros)",
                                               "10x R$ 10.558,21 (Total: R$ 105.582,08)",
                                               "12x R$ 8.884,89 (Total: R$ 106.618,67)",
                                               "18x R$ 6.098,21 (Total: R$ 109.767,80)",
                                               "24x R$ 4.707,35 (Total: R$ 112.976,30)",
                                               "36x R$ 3.321,43 (Total: R$ 119.571,50)",
                                               "48x R$ 2.633,38 (Total: R$ 126.402,30)",
                                               "72x R$ 1.955,00 (Total: R$ 140.760,00)"};
    // The fixture made twelve buttons for ten counts, so the loop runs past the list to see that
    // buttons 11 and 12 are hidden.
    for (std::size_t j = 0; j < 12; ++j)
    {
        engine::Button* b = installmentButtonsMade[j];
        if (j < expected.size())
        {
            EXPECT_TRUE(b->gameObject()->activeSelf());
            // Just the part before the first space is compared here, such as "12x", which checks
            // the order of the counts. The amounts are compared in full for the first and fifth
            // buttons below.
            EXPECT_EQ(TextOf(b).substr(0, expected[j].find(' ')), expected[j].substr(0, expected[j].find(' ')));
        }
        else
            EXPECT_FALSE(b->gameObject()->activeSelf()) << "button " << j + 1 << " is hidden";
    }
    EXPECT_EQ(TextOf(installmentButtonsMade[0]), expected[0]);
    EXPECT_EQ(TextOf(installmentButtonsMade[4]), expected[4]);
    // Index 4 is the fifth count in 1, 2, 5, 10, 12, so this click picks 12 instalments.
    ASSERT_TRUE(driver.Click(installmentButtonsMade[4]->gameObject()));
    EXPECT_EQ(info->currentInstallments, 12);
    EXPECT_EQ(info->selectedInstallments->text, "Compra Parcelada:\r\n12x");
}

class StoreFewButtonsTest : public StoreFixture
{
  protected:
    // Eight is the number of instalment buttons the fixture makes, fewer than the ten counts on
    // offer.
    StoreFewButtonsTest() : StoreFixture(8) {}
};

TEST_F(StoreFewButtonsTest, EightButtonsOfferTheFirstEightCounts)
{
    point->OpenStore();
    ASSERT_TRUE(driver.Click(store->cards()[1]->gameObject()));
    ASSERT_TRUE(driver.Click(info->bntGoToCart->gameObject()));
    // The last button has index 7 and so gets the eighth count, 36. Searching backwards from
    // position 0 makes rfind a test for how the text starts.
    EXPECT_EQ(TextOf(installmentButtonsMade[7]).rfind("36x", 0), 0u) << "48 and 72 are not offered";
}

TEST_F(StoreTest, APurchaseSpawnsOnTheFirstFreeSlotBooksTheInstalmentsAndSaves)
{
    point->OpenStore();
    ASSERT_TRUE(driver.Click(store->cards()[1]->gameObject()));
    ASSERT_TRUE(driver.Click(info->bntGoToCart->gameObject()));
    ASSERT_TRUE(driver.Click(installmentButtonsMade[4]->gameObject())); // 12x
    // Kept from before the purchase, because the instalments must become debts without lowering
    // the balance.
    const float balance = wallet().currency;
    engine::ResetGuidSource();
    ClearToasts();
    ASSERT_TRUE(driver.Click(info->bntFinalizeBuy->gameObject()));

    ASSERT_EQ(farm.farm->gameData.vehiclesLoad.size(), 1u);
    const VehicleLoad& rec = farm.farm->gameData.vehiclesLoad[0];
    EXPECT_EQ(rec.prefabName, "Trator Barato");
    EXPECT_TRUE(rec.isOwned);
    ASSERT_TRUE(rec.Guid);
    EXPECT_TRUE(IsGuidText(*rec.Guid)) << *rec.Guid;
    engine::GameObject* spawned = farm.farm->vehicles.back().get();
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->transform()->position(), (engine::Vector3{30, 2, 50})) << "2 m above the first slot";
    // The machine takes a heading as well as a position. The angle is compared with a small
    // tolerance since it is a computed float.
    EXPECT_NEAR(spawned->transform()->eulerAngles().y, 90.0f, 1e-3f);
    ASSERT_EQ(registry->vehicles.size(), 1u);
    EXPECT_EQ(registry->vehicles[0]->gameObject(), spawned);

    ASSERT_EQ(wallet().debts.size(), 12u);
    // Debts hold whole amounts: the 8884.89 of the instalment table is booked as 8885.
    EXPECT_EQ(wallet().debts[0].debtAmount, 8885);
    EXPECT_EQ(wallet().debts[0].debtorName, "Concessionária");
    EXPECT_FLOAT_EQ(wallet().currency, balance) << "nothing is paid at the counter";
    EXPECT_EQ(engine::Toast::current(),
              "Compra efetuada no valor de R$ 100000 em 12x de R$ 8885 no nome de Concessionária.");
    EXPECT_TRUE(farm.farm->isSaving);
    EXPECT_FALSE(info->ItemInfoRoot->activeSelf());
    EXPECT_FALSE(info->StoreRect->activeSelf());
    // The phone counts the instalment of the current month, not the whole purchase, which would be
    // 12 x 8885 = 106620.
    EXPECT_EQ(phone->totalDebtsLabel->text, "Dívidas: R$8885");

    // The slot is taken from the spawn on, so the next purchase goes to the second one.
    EXPECT_TRUE(slots[0]->Taken());
    // Called directly because the panel is closed by now. The item and the count of 12 are still
    // held, so this repeats the same purchase.
    info->FinalizeBuy();
    EXPECT_EQ(farm.farm->vehicles.back()->transform()->position(), (engine::Vector3{40, 2, 50}));
    fakes::StepUntilSaved(harness, *farm.farm);
    GameData saved;
    ASSERT_TRUE(engine::SaveFile::Load(farm.File(), GameData::kKey, saved));
    // Both purchases must reach the file: two machines, and 12 + 12 = 24 debts.
    EXPECT_EQ(saved.vehiclesLoad.size(), 2u);
    EXPECT_EQ(saved.playerData->wallet->debts.size(), 24u);
}

TEST_F(StoreTest, ARentalBooksADailyRentalAndTheMachineIsNotOwned)
{
    point->OpenStore();
    ASSERT_TRUE(driver.Click(store->cards()[0]->gameObject()));
    ClearToasts();
    ASSERT_TRUE(driver.Click(info->bntRent->gameObject()));
    ASSERT_EQ(farm.farm->gameData.vehiclesLoad.size(), 1u);
    EXPECT_FALSE(farm.farm->gameData.vehiclesLoad[0].isOwned);
    EXPECT_TRUE(wallet().debts.empty());
    ASSERT_EQ(wallet().activeRentals.size(), 1u);
    EXPECT_EQ(wallet().activeRentals[0].dailyCost, 300);
    // The shared GUID is what ties the rental to its vehicle record, so the two must be equal.
    EXPECT_EQ(wallet().activeRentals[0].GUID, farm.farm->gameData.vehiclesLoad[0].Guid);
    EXPECT_EQ(engine::Toast::current(),
              "Você alugou Trator por R$ 300/dia. Lembre-se de devolver para evitar acúmulo de valor.");
    EXPECT_EQ(phone->totalRentsLabel->text, "Aluguéis: R$300");
    EXPECT_TRUE(farm.farm->isSaving);
}

TEST_F(StoreTest, RefusalsSpawnBookAndSaveNothing)
{
    // A save already under way has to end first, or isSaving could be true below for a reason
    // other than the refused order.
    fakes::StepUntilSaved(harness, *farm.farm);
    point->OpenStore();
    struct Case
    {
        int card;
        bool rent;
        bool slotsTaken;
        const char* toast;
    };
    // Each reason is tried for buying and for renting. Card 2 has no catalogue entry while the
    // slots are free; card 0 can be sold but finds every slot blocked.
    const Case cases[] = {{2, false, false, "O produto Sem Catalogo não tem estoque! Compra não realizada!"},
                          {2, true, false, "O produto Sem Catalogo não tem estoque! Aluguel não realizado!"},
                          {0, false, true, "Não tem vagas disponíveis na loja."},
                          {0, true, true, "Não tem vagas disponíveis na loja."}};
    std::vector<engine::GameObject*> blockers;
    for (const Case& c : cases)
    {
        // Blockers of the previous case go first, so that each case starts from free slots and
        // sets up its own obstacle.
        for (engine::GameObject* b : blockers)
            engine::Destroy(b);
        blockers.clear();
        if (c.slotsTaken)
            for (ParkStore* slot : slots)
            {
                engine::GameObject* tree = engine::GameObject::Create("Árvore");
                tree->transform()->SetPosition(slot->transform()->position());
                tree->AddComponent<engine::BoxCollider>()->size = {1, 3, 1};
                blockers.push_back(tree);
            }
        // Slots learn of new or destroyed colliders as the simulation runs, so a few frames pass
        // before the order is tried.
        harness.Step(3);
        ClearToasts();
        info->OpenItemInfo(store->cards()[static_cast<std::size_t>(c.card)]->storeItem);
        if (c.rent)
            info->CreateRent();
        else
            info->FinalizeBuy();
        EXPECT_EQ(engine::Toast::current(), c.toast);
        // The cases share one farm and wallet, so anything booked by an earlier case would show up
        // here too.
        EXPECT_TRUE(farm.farm->gameData.vehiclesLoad.empty());
        EXPECT_TRUE(wallet().debts.empty());
        EXPECT_TRUE(wallet().activeRentals.empty());
        EXPECT_FALSE(farm.farm->isSaving);
    }
    // The last case leaves its trees standing, which is why no slot is available at this point.
    EXPECT_FALSE(store->CheckParkAvailable());
}

TEST_F(StoreTest, ASimpleCardBuysAtOnceWithTheCountLastPickedOnATopShop)
{
    point->OpenStore();
    ASSERT_TRUE(driver.Click(store->cards()[1]->gameObject()));
    ASSERT_TRUE(driver.Click(info->bntGoToCart->gameObject()));
    // Index 6 is 24 instalments. Nothing is bought here; the panel just remembers the count.
    ASSERT_TRUE(driver.Click(installmentButtonsMade[6]->gameObject())); // 24x
    point->storeType = StorePoint::StoreType::Simple;
    point->OpenStore();
    harness.Step(); // the new cards bind their buttons at start
    ASSERT_TRUE(driver.Click(store->cards()[1]->gameObject()));
    // One click on a simple card has bought the item. The 24 debts come from the count remembered
    // above, and 4707.35 is booked as 4707.
    ASSERT_EQ(wallet().debts.size(), 24u);
    EXPECT_EQ(wallet().debts[0].debtAmount, 4707);
}

TEST_F(StoreTest, ASlotIsTakenOnlyWhileSomethingButTheGroundStandsInIt)
{
    point->OpenStore();
    engine::GameObject* ground = engine::GameObject::Create("Chão");
    // The tag marks this box as ground. It is centred on the first slot and reaches from x 10 to
    // 50, so it also lies under the second slot at x 40, with its top at height 0.
    ground->tag = "Terrain";
    ground->transform()->SetPosition({30, -0.5f, 50});
    ground->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};
    engine::GameObject* fence = engine::GameObject::Create("Cerca");
    fence->transform()->SetPosition({30, 0.5f, 50});
    fence->AddComponent<engine::BoxCollider>()->size = {0.2f, 1, 3};
    harness.Step(3);
    EXPECT_FALSE(slots[1]->Taken()) << "only the ground";
    EXPECT_TRUE(slots[0]->Taken()) << "a fence with the ground";
    // An empty result is replaced by a default ParkInfo, so a missing slot is compared as a value
    // and the empty optional is never read.
    EXPECT_EQ(store->GetParkLocation().value_or(StoreManager::ParkInfo{}).position, (engine::Vector3{40, 2, 50}));

    fence->transform()->SetPosition({100, 0.5f, 50});
    harness.Step(3);
    EXPECT_FALSE(slots[0]->Taken()) << "the fence moved away";
    fence->transform()->SetPosition({30, 0.5f, 50});
    harness.Step(3);
    // The slot has to be taken again first; otherwise the last check would pass without the
    // destruction having freed it.
    ASSERT_TRUE(slots[0]->Taken());
    engine::Destroy(fence);
    harness.Step(3);
    EXPECT_FALSE(slots[0]->Taken()) << "a destroyed fence no longer stands there";
}
} // namespace

namespace
{
// A card icon comes from the packaged content or from a picture in the data folder; every other path is
// refused with its reason and leaves the icon as it was.
TEST_F(StoreTest, IconsLoadFromTheContentOrFromPicturesInTheDataFolder)
{
    const std::string data = engine::Paths::persistentDataPath();
    // Width and height differ, so the width of 4 checked below shows that the real picture was
    // read.
    engine::Texture2D red(4, 2);
    red.Fill(engine::Color::red());
    std::vector<std::uint8_t> png = red.EncodeToPNG();
    // The stream is a temporary and closes at the end of the statement, so the bytes are on disk
    // before LoadSprite opens the file.
    std::ofstream(data + "/icone.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // The name fits but the content does not, which takes this case past the file lookup to the
    // decoding failure.
    std::ofstream(data + "/quebrado.png") << "not a picture";
    // A real picture beside the data folder, to be refused for being outside it.
    const std::string outside = "../" + std::filesystem::path(data).filename().string() + "-fora.png";
    std::ofstream(data + "/" + outside, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

    // Declared before the subscription, so it is destroyed after it; the callback holds this
    // vector by reference.
    std::vector<std::string> lines;
    engine::LogSubscription sub([&](const std::string& text, const std::string&, engine::LogKind)
                                { lines.push_back(text); });
    struct Case
    {
        std::string path;
        bool loads;
        std::string log; // the reason logged when it does not
    };
    // For packaged content the prefix Resources/ is dropped in the message and in the sprite path,
    // and the latter loses .png too. The file outside the folder gets the same message as a
    // missing one.
    const Case cases[] = {
        {"", false, "Path inválido para carregar sprite. "},
        {"Resources/ui/weather/sun.png", true, ""},
        {"Resources/ui/nada", false, "Sprite não encontrado na Resources: ui/nada"},
        {"icone.png", true, ""},
        {"sumiu.png", false, "Arquivo não encontrado no disco: sumiu.png"},
        {"quebrado.png", false, "Falha ao carregar imagem do disco: quebrado.png"},
        {outside, false, "Arquivo não encontrado no disco: " + outside},
    };
    for (const Case& c : cases)
    {
        lines.clear();
        engine::Image image;
        // An earlier value that showing a packaged sprite has to replace.
        image.sprite = "antes";
        std::shared_ptr<engine::Sprite> sprite = StoreManager::LoadSprite(c.path);
        // A fatal check, because the sprite is dereferenced further down.
        ASSERT_EQ(sprite != nullptr, c.loads) << c.path;
        if (!c.loads)
        {
            EXPECT_NE(std::find(lines.begin(), lines.end(), c.log), lines.end()) << c.path;
            continue;
        }
        StoreManager::ShowSprite(image, *sprite);
        if (c.path.rfind("Resources/", 0) == 0)
            EXPECT_EQ(image.sprite, "ui/weather/sun") << "a packaged sprite is drawn by its path";
        else
        {
            ASSERT_TRUE(image.texture) << "a picture from the disk is drawn from its own texture";
            EXPECT_EQ(image.texture->width(), 4);
            EXPECT_EQ(image.texture->GetPixel(0, 0), engine::Color::red());
        }
    }
    // This file lies beside the data folder and not in it, so it is removed by its own path.
    std::filesystem::remove(data + "/" + outside);
}
} // namespace
