/*
 * Registers the fields of a catalogue line with the engine's type description, each under the name
 * of its C++ member, including the nested foodDetails and the shared seedType, which stays null on
 * a line until something assigns it.
 */
#include "core/StoreItem.h"

void StoreItem::Reflect(engine::TypeInfo<StoreItem>& type)
{
    type.Field("itemName", &StoreItem::itemName)
        .Field("storeName", &StoreItem::storeName)
        .Field("itemCategory", &StoreItem::itemCategory)
        .Field("iconPath", &StoreItem::iconPath)
        .Field("itemPrice", &StoreItem::itemPrice)
        .Field("itemType", &StoreItem::itemType)
        .Field("itemBrand", &StoreItem::itemBrand)
        .Field("itemWeight", &StoreItem::itemWeight)
        .Field("itemHP", &StoreItem::itemHP)
        .Field("itemCapacity", &StoreItem::itemCapacity)
        .Field("itemFuelLiters", &StoreItem::itemFuelLiters)
        .Field("itemConsumo", &StoreItem::itemConsumo)
        .Field("rentDailyCoast", &StoreItem::rentDailyCoast)
        .Field("foodDetails", &StoreItem::foodDetails)
        .Field("seedType", &StoreItem::seedType);
}
