/*
 * Turns running time into oil burnt and quality lost, and raises an event once when the oil no
 * longer serves. Refilling restores the amount and changing restores the quality, each apart from
 * the other.
 */
#include "vehicles/OilModule.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"

using namespace engine;

void OilModule::Reflect(TypeInfo<OilModule>& type)
{
    type.Field("amount", &OilModule::amount)
        .Field("oilCapacity", &OilModule::oilCapacity)
        .Field("oilQuality", &OilModule::oilQuality)
        .Field("oilConsumptionRate", &OilModule::oilConsumptionRate)
        .Field("oilDegradationRate", &OilModule::oilDegradationRate)
        .Field("onOutOfOil", &OilModule::onOutOfOil)
        .Method("RefillOil", &OilModule::RefillOil)
        .Method("ChangeOil", &OilModule::ChangeOil);
}

void OilModule::Consume(bool engineRuning, float /*maxPower*/)
{
    if (!engineRuning)
        return;
    // Both rates are per hour: at 0.25 litres an hour, a full 4 litres last 16 hours of running.
    const float hours = Time::deltaTime / 3600.0f;
    amount = std::clamp(amount - hours * oilConsumptionRate, 0.0f, oilCapacity);
    oilQuality = Mathf::Clamp01(oilQuality - hours * oilDegradationRate);
    // The flag latches, so listeners hear one call, not one per frame.
    if (!HasOil() && !_engineDamaged)
    {
        _engineDamaged = true;
        onOutOfOil.Invoke();
    }
}

float OilModule::FillFraction() const { return oilCapacity > 0.0f ? Mathf::Clamp01(amount / oilCapacity) : 0.0f; }
