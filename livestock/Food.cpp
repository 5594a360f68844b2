/*
 * Fills a food item from its saved record and keeps it from being lost. Once started, the item
 * records its place after a short delay, then checks it on a repeating timer. Using it up takes
 * its GUID out of the farm before the object goes.
 */
#include "livestock/Food.h"

#include "core/FarmManager.h"
#include "engine/scene/Scene.h"

using namespace engine;

void Food::Reflect(TypeInfo<Food>& type)
{
    type.Field("foodType", &Food::foodType)
        .Field("foodAmount", &Food::foodAmount)
        .Field("foodName", &Food::foodName)
        .Field("foodQuality", &Food::foodQuality)
        .Method("GetStartProps", &Food::GetStartProps)
        .Method("ResetPos", &Food::ResetPos)
        .Method("SetProps", &Food::SetProps);
}

void Food::ApplyRecord(const FoodLoad& record, SpawnReason /*reason*/)
{
    if (const FoodStats* stats = record.foodStats.get())
    {
        foodType = stats->foodType;
        foodAmount = stats->foodAmount;
        // A record without a name keeps the name the item already has.
        foodName = stats->foodName.value_or(foodName);
        foodQuality = stats->foodQuality;
    }
    guid = record.Guid;
}

void Food::Start()
{
    rb = GetComponent<Rigidbody>();
    Invoke("GetStartProps", kStartPropsDelay);
    InvokeRepeating("ResetPos", kResetPeriod, kResetPeriod);
}

void Food::GetStartProps() { Record(*transform()); }

void Food::ResetPos()
{
    if (PutBackIfLost(*transform(), rb.get()))
        Invoke("SetProps", kReleaseDelay);
}

void Food::SetProps() { Release(rb.get()); }

void Food::UseUp()
{
    // A second call while destruction is pending stops here, so the GUID is removed once.
    if (gameObject()->destroyPending())
        return;
    if (FarmManager* farm = FarmManager::instance.get())
        farm->RemoveFoodItemById(guid);
    Destroy(gameObject());
}
