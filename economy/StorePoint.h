#pragma once
#include <string>
#include <vector>

#include "core/StoreItem.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

class ParkStore;
class StoreCard;

/// A shop in the world: its catalogue, price factor, screen and parking slots.
class StorePoint : public engine::Behaviour
{
    ENGINE_COMPONENT(StorePoint, engine::Behaviour)
  public:
    enum class StoreType
    {
        Simple = 0, ///< a card buys at once
        Top = 1     ///< a card opens the detail panel
    };

    std::string storeName = "Nome da Loja";
    engine::Ref<engine::GameObject> storeCanvas;
    engine::Ref<engine::RectTransform> contentStore;
    engine::Ref<StoreCard> storeCard;
    StoreType storeType = StoreType::Top;
    float percentSeller = 1.0f;
    std::vector<engine::Ref<ParkStore>> parkStores; ///< tried in this order
    std::vector<StoreItem> storeItems;

    static void Reflect(engine::TypeInfo<StorePoint>& type);

    void OpenStore();
    void CloseStore();
};

template <> struct engine::EnumTraits<StorePoint::StoreType>
{
    static constexpr bool kDefined = true;
    static constexpr bool kSaveAsNumber = true;
    static constexpr std::pair<StorePoint::StoreType, const char*> kEntries[] = {
        {StorePoint::StoreType::Simple, "Simple"}, {StorePoint::StoreType::Top, "Top"}};
};
