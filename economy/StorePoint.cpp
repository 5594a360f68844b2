/*
 * Opens and closes one shop on the store screen shared by all shops. Opening copies this shop's
 * setup into StoreManager and then lets it build the cards; closing hides the panel the manager
 * holds at that moment.
 */
#include "economy/StorePoint.h"

#include "economy/ParkStore.h"
#include "economy/StoreCard.h"
#include "economy/StoreManager.h"
#include "engine/runtime/Log.h"

using namespace engine;

void StorePoint::Reflect(TypeInfo<StorePoint>& type)
{
    type.Field("storeName", &StorePoint::storeName)
        .Field("storeCanvas", &StorePoint::storeCanvas)
        .Field("contentStore", &StorePoint::contentStore)
        .Field("storeCard", &StorePoint::storeCard)
        .Field("storeType", &StorePoint::storeType)
        .Field("percentSeller", &StorePoint::percentSeller)
        .Field("parkStores", &StorePoint::parkStores)
        .Field("storeItems", &StorePoint::storeItems)
        .Method("OpenStore", &StorePoint::OpenStore)
        .Method("CloseStore", &StorePoint::CloseStore);
}

void StorePoint::OpenStore()
{
    StoreManager* store = StoreManager::Instance.get();
    if (!store)
        return;
    // Canvas, content root and card template are optional: one left unset keeps what the manager
    // already has.
    if (storeCanvas)
        store->panelStore = storeCanvas;
    if (contentStore)
        store->contentStoreItems = contentStore;
    // Replaced even when empty, so items are not parked on another shop's slots.
    store->parkStores = parkStores;
    if (storeCard)
        store->storeCardPrefab = storeCard;
    // Comes last because it reads the references set above.
    store->OpenStore(storeItems, storeName, storeType, this);
    Log::Info("OpenStore");
}

void StorePoint::CloseStore()
{
    if (StoreManager* store = StoreManager::Instance.get())
        if (GameObject* panel = store->panelStore.get())
            panel->SetActive(false);
}
