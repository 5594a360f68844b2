#pragma once
#include <memory>

#include "core/StoreItem.h"
#include "economy/StorePoint.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

/// One item on the store screen. A card of a Top shop opens the detail panel; one of a Simple shop buys.
class StoreCard : public engine::Behaviour
{
    ENGINE_COMPONENT(StoreCard, engine::Behaviour)
  public:
    std::shared_ptr<StoreItem> storeItem;
    StorePoint::StoreType storeType = StorePoint::StoreType::Top;
    engine::Ref<engine::Image> iconProduct;
    engine::Ref<engine::Text> statsProduct;

    static void Reflect(engine::TypeInfo<StoreCard>& type);

    void VisualizeItemInfo();
    /// What the card's button does.
    void Press();

  protected:
    void Start() override;
};

/// A filter tab of the store screen; it only carries its name.
class StoreFilterCard : public engine::Behaviour
{
    ENGINE_COMPONENT(StoreFilterCard, engine::Behaviour)
  public:
    std::string filterName;

    static void Reflect(engine::TypeInfo<StoreFilterCard>& type)
    {
        type.Field("filterName", &StoreFilterCard::filterName);
    }
};
