#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/math/Vector3.h"
#include "engine/reflect/TypeInfo.h"

/// One silage pile on the ground.
struct SilageMap
{
    static constexpr const char* kTypeName = "SilageMap";
    std::optional<std::string> silageName;
    engine::Vector3 worldPosition;  ///< equal to its key in the dictionary
    engine::Vector3 worldRotation;  ///< Euler degrees
    float amount = 0.0f;            ///< kilograms
    float fermentationStage = 0.0f; ///< 0..1
    bool isCoveredWithLiner = false;

    static void Reflect(engine::TypeInfo<SilageMap>& type);
};

/// The piles by their exact world position; shared by the game state and the silage manager.
using SilageDictionary = std::map<engine::Vector3, std::shared_ptr<SilageMap>, engine::Vector3Less>;
