/*
 * Keeps amounts by name beside a running total, changing both by the same amount.
 */
#include "implements/TemporaryStock.h"

void TemporaryStock::Reflect(engine::TypeInfo<TemporaryStock>& type)
{
    type.Field("currentItemsStock", &TemporaryStock::currentItemsStock)
        .Field("maxItemsStock", &TemporaryStock::maxItemsStock)
        .Field("stockItems", &TemporaryStock::stockItems);
}

void TemporaryStock::AddItem(const std::string& itemName, float amount)
{
    // Raised once, ahead of the search, because merging and appending both add the amount: 5 and
    // then 3 of one name give a single item of 8 and a total 8 higher.
    currentItemsStock += amount;
    for (StockItem& item : stockItems)
        if (item.itemName == itemName)
        {
            item.amount += amount;
            return;
        }
    stockItems.push_back({itemName, amount});
}

void TemporaryStock::RemoveItem(const std::string& itemName, float amount)
{
    for (StockItem& item : stockItems)
        if (item.itemName == itemName)
        {
            item.amount -= amount;
            currentItemsStock -= amount;
            return;
        }
}
