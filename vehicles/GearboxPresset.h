#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/Asset.h"
#include "engine/reflect/TypeInfo.h"

/// A gearbox described as data (content/vehicles/gearboxes/); nothing reads it yet.
class GearboxPresset : public engine::Asset
{
  public:
    static constexpr const char* kTypeName = "GearboxPresset";
    std::string gearBoxName = "Popular Car";
    std::vector<float> gearRatios = {4.35f, 2.5f, 1.66f, 1.23f, 1.0f, 0.85f};
    bool automaticTransmission = true;
    float shiftUpRPM = 2500.0f;
    float shiftDownRPM = 1500.0f;

    static void Reflect(engine::TypeInfo<GearboxPresset>& type);
    /// Lets scene files and Resources::Load name a preset by its content path.
    static void RegisterLoader();
};
