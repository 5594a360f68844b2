/*
 * Wires a store card's button to the store's detail panel. A press either opens the panel on the
 * card's item or, for a shop that is not Top, hands the item to the panel and buys at once.
 * Without an item or a live panel, nothing happens.
 */
#include "economy/StoreCard.h"

#include "economy/StoreItemInfoManager.h"
#include "engine/ui/Button.h"

using namespace engine;

void StoreCard::Reflect(TypeInfo<StoreCard>& type)
{
    type.Field("storeType", &StoreCard::storeType)
        .Field("iconProduct", &StoreCard::iconProduct)
        .Field("statsProduct", &StoreCard::statsProduct)
        .Method("VisualizeItemInfo", &StoreCard::VisualizeItemInfo);
}

void StoreCard::Start()
{
    // The listener holds a Ref instead of the raw pointer, so a press that arrives after the card
    // is destroyed finds null.
    Ref<StoreCard> self(this);
    if (auto* button = GetComponent<Button>())
        button->onClick.AddListener(
            [self](const Variant&)
            {
                if (StoreCard* card = self.get())
                    card->Press();
            });
}

void StoreCard::VisualizeItemInfo()
{
    if (StoreItemInfoManager* info = StoreItemInfoManager::Instance.get(); info && storeItem)
        info->OpenItemInfo(storeItem);
}

void StoreCard::Press()
{
    StoreItemInfoManager* info = StoreItemInfoManager::Instance.get();
    if (!info || !storeItem)
        return;
    if (storeType == StorePoint::StoreType::Top)
    {
        info->OpenItemInfo(storeItem);
        return;
    }
    // FinalizeBuy takes its item from the panel, so it must be set first.
    info->storeItem = storeItem;
    info->FinalizeBuy();
}
