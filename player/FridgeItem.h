#pragma once
#include <string>

#include "engine/reflect/TypeInfo.h"

/// One food or drink in the fridge: how many are left and what each unit gives.
struct FridgeItem
{
    static constexpr const char* kTypeName = "FridgeItem";
    std::string itemName;
    std::string icon; ///< content path of the card's picture
    int quantity = 0;
    int foodValue = 0;  ///< hunger points per unit
    int waterValue = 0; ///< thirst points per unit

    static void Reflect(engine::TypeInfo<FridgeItem>& type)
    {
        type.Field("itemName", &FridgeItem::itemName)
            .Field("icon", &FridgeItem::icon)
            .Field("quantity", &FridgeItem::quantity)
            .Field("foodValue", &FridgeItem::foodValue)
            .Field("waterValue", &FridgeItem::waterValue);
    }
};
