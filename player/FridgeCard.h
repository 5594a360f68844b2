#pragma once
#include <memory>

#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/FridgeItem.h"

/// One card of the fridge screen: the item's picture, its name and count.
class FridgeCard : public engine::Behaviour
{
    ENGINE_COMPONENT(FridgeCard, engine::Behaviour)
  public:
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Image> image;
    std::shared_ptr<FridgeItem> item; ///< the fridge's own entry, shared with its list

    static void Reflect(engine::TypeInfo<FridgeCard>& type)
    {
        type.Field("label", &FridgeCard::label).Field("image", &FridgeCard::image);
    }
};
