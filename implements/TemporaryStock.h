#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"

/// A store of named amounts with a running total.
class TemporaryStock : public engine::Behaviour
{
    ENGINE_COMPONENT(TemporaryStock, engine::Behaviour)
  public:
    struct StockItem
    {
        static constexpr const char* kTypeName = "TemporaryStock.StockItem";
        std::string itemName;
        float amount = 0.0f;
        static void Reflect(engine::TypeInfo<StockItem>& type)
        {
            type.Field("itemName", &StockItem::itemName).Field("amount", &StockItem::amount);
        }
    };

    float currentItemsStock = 0.0f;
    float maxItemsStock = 100.0f; ///< not enforced
    std::vector<StockItem> stockItems;

    static void Reflect(engine::TypeInfo<TemporaryStock>& type);

    void AddItem(const std::string& itemName, float amount);
    /// Takes from the item of that name; the total moves only when there is one.
    void RemoveItem(const std::string& itemName, float amount);
};
