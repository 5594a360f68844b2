/*
 * Moves a trailer's or implement's state between the live component and its TrailerLoad record:
 * ApplyRecord reads the record in, CaptureRecord writes damage and load back. The load is shared
 * by pointer, not copied.
 */
#include "implements/TrailerImplementStats.h"

using namespace engine;

void TrailerImplementStats::Reflect(TypeInfo<TrailerImplementStats>& type)
{
    type.Field("sellableTypes", &TrailerImplementStats::sellableTypes)
        .Field("position", &TrailerImplementStats::position)
        .Field("rotation", &TrailerImplementStats::rotation)
        .Field("maxCapacity", &TrailerImplementStats::maxCapacity)
        .Field("seedType", &TrailerImplementStats::seedType)
        .Field("damage", &TrailerImplementStats::damage)
        .Field("workedHours", &TrailerImplementStats::workedHours)
        .Field("prefabName", &TrailerImplementStats::prefabName)
        .Field("category", &TrailerImplementStats::category)
        .Field("isOwned", &TrailerImplementStats::isOwned)
        .Field("guid", &TrailerImplementStats::guid)
        .Field("massScale", &TrailerImplementStats::massScale)
        .Field("connectedMassScale", &TrailerImplementStats::connectedMassScale);
}

void TrailerImplementStats::ApplyRecord(const TrailerLoad& record, SpawnReason reason)
{
    prefabName = record.prefabName.value_or(prefabName);
    category = record.category.value_or(category);
    isOwned = record.isOwned;
    // An absent guid clears the current one, whereas an absent prefabName or category keeps what
    // the component already had.
    guid = record.Guid.value_or(std::string());
    // The live load is the record's own object, so the machines' changes reach the next save unasked.
    if (record.seedType)
        seedType = record.seedType;
    // Covers a record without a load on a component that has none either, so seedType is not null
    // afterwards.
    if (!seedType)
        seedType = std::make_shared<SeedType>();
    // A purchase starts at zero hours at the recorded place and returns before the record's damage
    // is read; other reasons restore the damage and leave hours and place alone.
    if (reason == SpawnReason::Bought)
    {
        workedHours = 0;
        position = record.position;
        rotation = record.rotation;
        return;
    }
    damage = record.damage;
}

void TrailerImplementStats::CaptureRecord(TrailerLoad& record) const
{
    record.damage = damage;
    record.seedType = seedType;
}
