/*
 * Turns the item list into a grid of clickable cards and carries each click back to the list.
 * UpdateUI copies the hidden template once per item; the copy's button calls ConsumeItem, which
 * feeds the player, lowers the count and rebuilds the grid. The list holds the truth and the cards
 * only picture it, so code that changes items directly has to call UpdateUI afterwards.
 */
#include "player/FridgeManager.h"

#include "engine/content/Resources.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scene.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "player/PlayerController.h"

using namespace engine;

void FridgeManager::Reflect(TypeInfo<FridgeManager>& type)
{
    type.Field("items", &FridgeManager::items)
        .Field("gridParent", &FridgeManager::gridParent)
        .Field("cardTemplate", &FridgeManager::cardTemplate)
        .Field("columns", &FridgeManager::columns)
        .Field("spacing", &FridgeManager::spacing)
        .Field("playerStats", &FridgeManager::playerStats)
        .Field("FridgeUI", &FridgeManager::FridgeUI)
        .Method("ShowFridgeUI", &FridgeManager::ShowFridgeUI)
        .Method("UpdateUI", &FridgeManager::UpdateUI);
}

void FridgeManager::Awake() { instance = this; }

void FridgeManager::Start() { UpdateUI(); }

void FridgeManager::OnDestroy()
{
    // Another fridge may have taken the slot in its own Awake; only the present holder may empty
    // it.
    if (instance.get() == this)
        instance = nullptr;
}

void FridgeManager::ShowFridgeUI(bool state)
{
    if (GameObject* ui = FridgeUI.get())
        ui->SetActive(state);
}

void FridgeManager::ConsumeItem(FridgeItem& item)
{
    if (item.quantity <= 0)
        return;
    // An unwired player is looked for at first use and the reference kept for later ones.
    if (!playerStats)
        playerStats = FindObjectOfType<PlayerController>(true);
    PlayerController* player = playerStats.get();
    if (player && item.foodValue > 0)
        player->Eat(item.foodValue);
    if (player && item.waterValue > 0)
        player->Drink(item.waterValue);
    item.quantity -= 1;
    UpdateUI();
}

void FridgeManager::AddItem(const std::string& name, int amount)
{
    // The first entry with exactly this name takes the units; names differing in case count as
    // different items.
    for (const std::shared_ptr<FridgeItem>& item : items)
        if (item && item->itemName == name)
        {
            item->quantity += amount;
            UpdateUI();
            return;
        }
    auto added = std::make_shared<FridgeItem>();
    added->itemName = name;
    added->quantity = amount;
    items.push_back(std::move(added));
    UpdateUI();
}

void FridgeManager::UpdateUI()
{
    RectTransform* grid = gridParent.get();
    if (!grid)
        return;
    GameObject* tmpl = cardTemplate ? cardTemplate->gameObject() : nullptr;
    // A card's own button may be rebuilding the grid: the old cards are hidden now and go at the end of
    // the frame, so the click that is running still finds its button.
    std::vector<Transform*> old = grid->transform()->children();
    // The template may sit in the same grid and must survive. Cards marked by an earlier rebuild
    // in this frame are passed over.
    for (Transform* child : old)
        if (child->gameObject() != tmpl && !child->gameObject()->destroyPending())
        {
            child->gameObject()->SetActive(false);
            Destroy(child->gameObject());
        }
    // Emptied before the template check, so cards() never reports cards of the previous grid.
    cards_.clear();
    if (!tmpl)
    {
        Log::Warning("FridgeManager on '" + gameObject()->name() + "': no card template; the grid stays empty");
        return;
    }
    tmpl->SetActive(false); // only its copies are cards
    auto* tmplRt = tmpl->GetComponent<RectTransform>();
    Vector2 cell = tmplRt ? tmplRt->sizeDelta : Vector2{100.0f, 100.0f};
    int perRow = columns > 0 ? columns : 1;
    Ref<FridgeManager> self(this);
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        std::shared_ptr<FridgeItem> item = items[i];
        if (!item)
            continue;
        GameObject* copy = Instantiate(tmpl, grid->transform());
        copy->SetName(tmpl->name() + " " + item->itemName);
        auto* card = copy->GetComponent<FridgeCard>();
        card->item = item;
        if (Text* label = card->label.get())
            label->text = Format(Culture::PtBR(), "{0} x{1}", item->itemName, item->quantity);
        if (Image* image = card->image.get())
            image->sprite = item->icon;
        if (auto* rt = copy->GetComponent<RectTransform>(); rt && tmplRt)
        {
            // With 3 columns, a 100 by 100 cell and spacing 10, index 4 gives column 1, row 1: 110
            // right of and 110 below the template. A null entry still uses up its index and leaves
            // a gap.
            int col = static_cast<int>(i) % perRow;
            int row = static_cast<int>(i) / perRow;
            rt->anchoredPosition = tmplRt->anchoredPosition + Vector2{static_cast<float>(col) * (cell.x + spacing),
                                                                      -static_cast<float>(row) * (cell.y + spacing)};
        }
        // The handler shares ownership of the item, so the reference given to ConsumeItem stays
        // valid while the rebuild drops this very card.
        if (auto* button = copy->GetComponent<Button>())
            button->onClick.AddListener(
                [self, item](const Variant&)
                {
                    if (FridgeManager* fridge = self.get())
                        fridge->ConsumeItem(*item);
                });
        copy->SetActive(true);
        cards_.emplace_back(card);
    }
}

std::vector<FridgeCard*> FridgeManager::cards() const
{
    std::vector<FridgeCard*> out;
    // Cards destroyed since the last rebuild are left out.
    for (const Ref<FridgeCard>& c : cards_)
        if (FridgeCard* card = c.get())
            out.push_back(card);
    return out;
}
