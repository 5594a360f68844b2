/*
 * Declares the single store detail panel that cards, buttons and shops reach through Instance. It
 * holds the item on show and the chosen instalment count between calls, and buying and renting
 * both go through PlaceItem and then AfterDeal.
 */
#pragma once
#include <memory>
#include <string>

#include "core/StoreItem.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

/// The store's detail panel: an item's figures, the instalment table, buying and renting.
class StoreItemInfoManager : public engine::Behaviour
{
    ENGINE_COMPONENT(StoreItemInfoManager, engine::Behaviour)
  public:
    // Set in Awake and cleared in OnDestroy, so callers must test it for null outside that span.
    static inline engine::Ref<StoreItemInfoManager> Instance;
    // The position in this table is the position of the button that offers the count.
    // InstallmentText charges no interest on 1, 2 and 5; from 10 up the wallet's rate applies.
    static constexpr int kInstallmentCounts[] = {1, 2, 5, 10, 12, 18, 24, 36, 48, 72};

    // Starts as a blank item, not null, so the panel's methods can read it before one is opened.
    std::shared_ptr<StoreItem> storeItem = std::make_shared<StoreItem>();
    engine::Ref<engine::GameObject> InfoRoot;
    engine::Ref<engine::Text> labelItemName;
    engine::Ref<engine::Text> labelItemCategory;
    engine::Ref<engine::Text> labelItemWeight;
    engine::Ref<engine::Text> labelItemHP;
    engine::Ref<engine::Text> labelItemCapacity;
    engine::Ref<engine::Text> labelItemFuelLitters;
    engine::Ref<engine::Text> labelItemConsumo;
    engine::Ref<engine::Button> bntGoToCart;
    engine::Ref<engine::Button> bntRent;
    engine::Ref<engine::Button> bntFinalizeBuy;
    engine::Ref<engine::GameObject> panelInstallments;
    engine::Ref<engine::RectTransform> contentButtonsInstallments;
    engine::Ref<engine::Text> totalPrice;
    engine::Ref<engine::Text> selectedInstallments;
    engine::Ref<engine::GameObject> StoreRect;
    engine::Ref<engine::GameObject> ItemInfoRoot;
    engine::Ref<engine::GameObject> PanelInstallmentsRoot;
    // Read by FinalizeBuy at the moment of purchase; set by an instalment button or
    // SelectInstallmentsAmount.
    int currentInstallments = 1;

    static void Reflect(engine::TypeInfo<StoreItemInfoManager>& type);

    void OpenItemInfo(std::shared_ptr<StoreItem> item);
    void SetupInstallmentButtons();
    void FinalizeBuy();
    void CreateRent();
    void CloseItemInfo();
    void GoToShoppingCart();
    void SelectInstallmentsAmount(int amount);

    /// "12x R$ 8.884,89 (Total: R$ 106.618,67)" or "2x R$ 50.000,00 (sem juros)".
    static std::string InstallmentText(int count, float price, float rate);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    /// Spawns the panel's item on the first free slot; the GUID, or none after a refusal toast.
    std::optional<std::string> PlaceItem(bool rent);
    void AfterDeal();
};
