/*
 * Describes the gearbox preset's fields to the reflection system and registers the loader that
 * reads one from its content path.
 */
#include "vehicles/GearboxPresset.h"

#include "engine/content/Resources.h"

using namespace engine;

void GearboxPresset::Reflect(TypeInfo<GearboxPresset>& type)
{
    type.Field("gearBoxName", &GearboxPresset::gearBoxName)
        .Field("gearRatios", &GearboxPresset::gearRatios)
        .Field("automaticTransmission", &GearboxPresset::automaticTransmission)
        .Field("shiftUpRPM", &GearboxPresset::shiftUpRPM)
        .Field("shiftDownRPM", &GearboxPresset::shiftDownRPM);
}

void GearboxPresset::RegisterLoader()
{
    // The return type is spelled out so that the loaded record is handed on as a pointer to its
    // Asset base.
    Resources::RegisterLoader<GearboxPresset>([](const std::string& path) -> std::shared_ptr<Asset>
                                              { return Resources::LoadRecord<GearboxPresset>(path); });
}
