/*
 * Runs the store's detail panel: it shows an item, prices its instalments, and turns a confirmed
 * purchase or rental into an object on a parking slot and an entry in the wallet. The current item
 * and instalment count are kept in the panel and read by each later step, so an item must be set
 * before a deal starts. A deal runs in a fixed order: PlaceItem checks stock and parking and
 * spawns the object, the wallet records the debt or rental, then AfterDeal closes the panels,
 * saves and refreshes the phone. A refusal in PlaceItem ends the deal before the wallet is
 * touched.
 */
#include "economy/StoreItemInfoManager.h"

#include "core/FarmManager.h"
#include "economy/Money.h"
#include "economy/ParkStore.h"
#include "economy/Smartphone.h"
#include "economy/StoreManager.h"
#include "economy/WalletSettings.h"
#include "engine/text/Format.h"
#include "engine/text/Guid.h"
#include "engine/ui/Toast.h"

using namespace engine;

namespace
{
void Show(const Ref<GameObject>& g, bool on)
{
    if (GameObject* o = g.get())
        o->SetActive(on);
}

/// A label's text and whether it shows; the panel sets both for every item.
void SetLabel(const Ref<Text>& label, const std::string& text, bool shown = true)
{
    if (Text* t = label.get())
    {
        t->text = text;
        t->gameObject()->SetActive(shown);
    }
}

void SetButtonText(const Ref<Button>& button, const std::string& text)
{
    if (Button* b = button.get())
        if (Text* t = b->gameObject()->GetComponentInChildren<Text>(true))
            t->text = text;
}

// Without a wallet the rate is 0, which makes InstallmentText treat every count as interest-free.
float Rate()
{
    WalletSettings* ws = WalletSettings::instance.get();
    return ws ? ws->rate() : 0.0f;
}
} // namespace

void StoreItemInfoManager::Reflect(TypeInfo<StoreItemInfoManager>& type)
{
    type.Field("InfoRoot", &StoreItemInfoManager::InfoRoot)
        .Field("labelItemName", &StoreItemInfoManager::labelItemName)
        .Field("labelItemCategory", &StoreItemInfoManager::labelItemCategory)
        .Field("labelItemWeight", &StoreItemInfoManager::labelItemWeight)
        .Field("labelItemHP", &StoreItemInfoManager::labelItemHP)
        .Field("labelItemCapacity", &StoreItemInfoManager::labelItemCapacity)
        .Field("labelItemFuelLitters", &StoreItemInfoManager::labelItemFuelLitters)
        .Field("labelItemConsumo", &StoreItemInfoManager::labelItemConsumo)
        .Field("bntGoToCart", &StoreItemInfoManager::bntGoToCart)
        .Field("bntRent", &StoreItemInfoManager::bntRent)
        .Field("bntFinalizeBuy", &StoreItemInfoManager::bntFinalizeBuy)
        .Field("panelInstallments", &StoreItemInfoManager::panelInstallments)
        .Field("contentButtonsInstallments", &StoreItemInfoManager::contentButtonsInstallments)
        .Field("totalPrice", &StoreItemInfoManager::totalPrice)
        .Field("selectedInstallments", &StoreItemInfoManager::selectedInstallments)
        .Field("StoreRect", &StoreItemInfoManager::StoreRect)
        .Field("ItemInfoRoot", &StoreItemInfoManager::ItemInfoRoot)
        .Field("PanelInstallmentsRoot", &StoreItemInfoManager::PanelInstallmentsRoot)
        .Field("currentInstallments", &StoreItemInfoManager::currentInstallments)
        .Method("FinalizeBuy", &StoreItemInfoManager::FinalizeBuy)
        .Method("CreateRent", &StoreItemInfoManager::CreateRent)
        .Method("CloseItemInfo", &StoreItemInfoManager::CloseItemInfo)
        .Method("GoToShoppingCart", &StoreItemInfoManager::GoToShoppingCart)
        .Method("SelectInstallmentsAmount", &StoreItemInfoManager::SelectInstallmentsAmount);
}

void StoreItemInfoManager::Awake() { Instance = this; }

// Clears the shared reference only while it still points here, so a panel that registered itself
// later is not dropped by the end of an older one.
void StoreItemInfoManager::OnDestroy()
{
    if (Instance.get() == this)
        Instance = nullptr;
}

void StoreItemInfoManager::Start()
{
    Ref<StoreItemInfoManager> self(this);
    if (Button* b = bntGoToCart.get())
        b->onClick.AddListener(
            [self](const Variant&)
            {
                if (StoreItemInfoManager* info = self.get())
                {
                    // The panel is shown and its buttons are rebuilt on each press, so the prices
                    // belong to the item open now.
                    Show(info->panelInstallments, true);
                    info->SetupInstallmentButtons();
                }
            });
    if (Button* b = bntFinalizeBuy.get())
        b->onClick.AddListener(
            [self](const Variant&)
            {
                if (StoreItemInfoManager* info = self.get())
                    info->FinalizeBuy();
            });
    if (Button* b = bntRent.get())
        b->onClick.AddListener(
            [self](const Variant&)
            {
                if (StoreItemInfoManager* info = self.get())
                    info->CreateRent();
            });
}

// Shares ownership of the item, so the panel can keep using it after StoreManager has destroyed
// the card it came from. A null item leaves the panel as it was.
void StoreItemInfoManager::OpenItemInfo(std::shared_ptr<StoreItem> item)
{
    if (!item)
        return;
    storeItem = std::move(item);
    const StoreItem& it = *storeItem;
    Show(InfoRoot, true);
    Show(ItemInfoRoot, true);
    SetLabel(labelItemName, "Modelo: " + it.itemName);
    SetLabel(labelItemCategory, "Categoria: " + it.itemCategory);
    SetLabel(labelItemWeight, "Peso: " + std::to_string(it.itemWeight));
    // Power, capacity, fuel and consumption are hidden when they are zero or less, so an item
    // without an engine does not show "Potência: 0". SetLabel also turns the label back on for the
    // next item that has the figure.
    SetLabel(labelItemHP, "Potência: " + std::to_string(it.itemHP), it.itemHP > 0);
    SetLabel(labelItemCapacity, "Capacidade: " + std::to_string(it.itemCapacity), it.itemCapacity > 0);
    SetLabel(labelItemFuelLitters, "Combustivel: " + std::to_string(it.itemFuelLiters), it.itemFuelLiters > 0);
    SetLabel(labelItemConsumo, "Comb. Consumo: " + std::to_string(it.itemConsumo), it.itemConsumo > 0);
    // An item without a catalogue entry has no price, which is different from a price of zero, so
    // the button shows a word instead of an amount.
    const std::optional<float> price = StoreManager::PriceOf(it);
    SetButtonText(bntGoToCart, price ? money::Currency(*price) : std::string("Indisponível"));
    SetButtonText(bntRent, money::Currency(static_cast<float>(it.rentDailyCoast)));
}

// Counts below 6, or any count at a rate of zero or less, split the price evenly: 100000 in 5
// parts gives 20000 each. Otherwise the part comes from money::Instalment. The total multiplies
// the unrounded part, so it can differ by a cent from the printed figures: 12 times 8.884,89 is
// 106.618,68, while the total may read 106.618,67. The count must not be zero, because it divides
// the price.
std::string StoreItemInfoManager::InstallmentText(int count, float price, float rate)
{
    if (count < 6 || rate <= 0.0f)
        return Format(Culture::PtBR(), "{0}x {1} (sem juros)", count,
                      money::Currency(price / static_cast<float>(count)));
    const float part = money::Instalment(rate, price, count);
    return Format(Culture::PtBR(), "{0}x {1} (Total: {2})", count, money::Currency(part),
                  money::Currency(part * static_cast<float>(count)));
}

// Pairs the active buttons under the content root, in child order, with kInstallmentCounts: the
// first gets 1x, the fourth 10x. Needs a non-null storeItem, which it dereferences unchecked.
void StoreItemInfoManager::SetupInstallmentButtons()
{
    const float price = StoreManager::PriceOf(*storeItem).value_or(0.0f);
    if (Text* t = totalPrice.get())
        t->text = "Valor da Compra: " + money::Currency(price);
    if (Text* t = selectedInstallments.get())
        t->text = Format(Culture::PtBR(), "Compra Parcelada:\r\n{0} x", currentInstallments);
    SetButtonText(bntGoToCart, money::Currency(price));
    SetButtonText(bntRent, money::Currency(static_cast<float>(storeItem->rentDailyCoast)));
    const float rate = Rate();
    RectTransform* content = contentButtonsInstallments.get();
    if (!content)
        return;
    // Buttons are gathered before any is switched on or off, so the changes made in the loop below
    // do not affect which ones are counted.
    std::vector<Button*> buttons;
    for (Transform* child : content->transform()->children())
        if (child->gameObject()->activeSelf())
            if (auto* b = child->gameObject()->GetComponent<Button>())
                buttons.push_back(b);
    constexpr int kCounts = static_cast<int>(std::size(kInstallmentCounts));
    Ref<StoreItemInfoManager> self(this);
    for (int j = 0; j < static_cast<int>(buttons.size()); ++j)
    {
        Button* b = buttons[static_cast<std::size_t>(j)];
        // Buttons beyond the table have no count to offer and are hidden. With 12 buttons and 10
        // counts, the last two go.
        if (j >= kCounts)
        {
            b->gameObject()->SetActive(false);
            continue;
        }
        const int count = kInstallmentCounts[j];
        // This method runs each time the instalment panel is opened, so the old listener is
        // removed first; otherwise one press would run a listener for every earlier opening.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(
            [self, count](const Variant&)
            {
                if (StoreItemInfoManager* info = self.get())
                {
                    info->currentInstallments = count;
                    if (Text* t = info->selectedInstallments.get())
                        t->text = Format(Culture::PtBR(), "Compra Parcelada:\r\n{0}x", count);
                }
            });
        if (Text* t = b->gameObject()->GetComponentInChildren<Text>(true))
            t->text = InstallmentText(count, price, rate);
        b->gameObject()->SetActive(true);
    }
}

// Both refusals come before anything is spawned, so a failed call leaves the farm and the slots
// unchanged. Needs a non-null storeItem.
std::optional<std::string> StoreItemInfoManager::PlaceItem(bool rent)
{
    FarmManager* farm = FarmManager::instance.get();
    StoreManager* store = StoreManager::Instance.get();
    const StoreItem& item = *storeItem;
    if (!farm || !farm->CheckExisteProductPrefab(item.itemName))
    {
        Toast::Show("O produto " + item.itemName +
                    (rent ? " não tem estoque! Aluguel não realizado!" : " não tem estoque! Compra não realizada!"));
        return std::nullopt;
    }
    std::optional<StoreManager::ParkInfo> pose = store ? store->GetParkLocation() : std::nullopt;
    if (!pose)
    {
        Toast::Show("Não tem vagas disponíveis na loja.");
        return std::nullopt;
    }
    std::string guid = NewGuid();
    // The new object is found by comparing sizes: each list is measured before the spawn, and one
    // that has grown afterwards holds the object at its back. If vehicles goes from 4 to 5
    // entries, the fifth is reserved on the slot. This relies on InstantiateProduct appending to
    // the list; a product kept in another list would reserve nothing.
    std::vector<Ref<GameObject>>* lists[] = {&farm->vehicles, &farm->trailerImplementStats, &farm->foodsLoadeds,
                                             &farm->seedsLoadeds};
    std::size_t sizes[std::size(lists)];
    for (std::size_t i = 0; i < std::size(lists); ++i)
        sizes[i] = lists[i]->size();
    farm->InstantiateProduct(item, pose->position, pose->rotation, rent, guid, true);
    // The slot is taken from now on, before the item has fallen into its trigger.
    for (std::size_t i = 0; i < std::size(lists); ++i)
        if (ParkStore* slot = pose->slot.get(); slot && lists[i]->size() > sizes[i])
            slot->Reserve(lists[i]->back().get());
    // The same GUID was given to the spawned object, so CreateRent can record the rental under the
    // identifier of that object.
    return guid;
}

// Must run after the wallet has recorded the deal, because the phone's labels are recomputed here
// from the new state. StoreRect stays hidden until StoreManager::OpenStore shows it again.
void StoreItemInfoManager::AfterDeal()
{
    Show(StoreRect, false);
    Show(ItemInfoRoot, false);
    Show(PanelInstallmentsRoot, false);
    if (FarmManager* farm = FarmManager::instance.get())
        farm->SaveTerrainData();
    if (Smartphone* phone = Smartphone::instance.get())
    {
        phone->UpdateMoney();
        phone->UpdateTotalDebts();
        phone->UpdateTotalRents();
    }
}

// Places the item before charging for it, so a shop without stock or a free slot costs the player
// nothing. The GUID is not needed for a purchase; only its presence is tested.
void StoreItemInfoManager::FinalizeBuy()
{
    if (!storeItem || !PlaceItem(false))
        return;
    // The wallet receives a whole amount, so the price is rounded once here, before it is divided
    // into instalments.
    const int price = money::RoundHalfEven(StoreManager::PriceOf(*storeItem).value_or(0.0f));
    if (WalletSettings* ws = WalletSettings::instance.get())
        Toast::Show(ws->GenerateInstallments(storeItem->storeName, currentInstallments, price));
    AfterDeal();
}

void StoreItemInfoManager::CreateRent()
{
    if (!storeItem)
        return;
    std::optional<std::string> guid = PlaceItem(true);
    if (!guid)
        return;
    if (WalletSettings* ws = WalletSettings::instance.get())
        Toast::Show(ws->RentItem(storeItem->itemName, storeItem->itemCategory, storeItem->rentDailyCoast, *guid));
    AfterDeal();
}

void StoreItemInfoManager::CloseItemInfo()
{
    // A blank item replaces the old one instead of null, because SetupInstallmentButtons
    // dereferences storeItem without a check.
    storeItem = std::make_shared<StoreItem>();
    Show(InfoRoot, true);
    for (const Ref<Text>* label : {&labelItemName, &labelItemCategory, &labelItemWeight, &labelItemHP,
                                   &labelItemCapacity, &labelItemFuelLitters, &labelItemConsumo})
        SetLabel(*label, "");
}

void StoreItemInfoManager::GoToShoppingCart() { Show(panelInstallments, true); }

void StoreItemInfoManager::SelectInstallmentsAmount(int amount) { currentInstallments = amount; }
