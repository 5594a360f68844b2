#pragma once
#include <string>
#include <utility>

#include "engine/reflect/TypeInfo.h"

namespace engine
{
class GameObject;
}

/// What kind of machine a resale point sees.
enum class SellableTypes
{
    Vehicles = 0,
    Implement = 1,
};

template <> struct engine::EnumTraits<SellableTypes>
{
    static constexpr bool kDefined = true;
    static constexpr bool kSaveAsNumber = true;
    static constexpr std::pair<SellableTypes, const char*> kEntries[] = {{SellableTypes::Vehicles, "Vehicles"},
                                                                         {SellableTypes::Implement, "Implement"}};
};

/// What a resale point reads of a machine it may buy back.
class ISellable
{
  public:
    virtual ~ISellable() = default;
    virtual SellableTypes GetSellableTypes() const = 0;
    virtual std::string Guid() const = 0;
    virtual std::string ProductName() const = 0; ///< the catalogue template name
    virtual float WorkedHours() const = 0;
    virtual std::string Category() const = 0; ///< the catalogue path
    virtual engine::GameObject* SellableObject() const = 0;
};
