#pragma once
#include <string>

#include "core/SeedType.h"
#include "engine/math/Vector2.h"

/// What the crop store needs of a combine's or harvester's tank; the machine's harvest component gives it.
class CultureHarvest
{
  public:
    virtual ~CultureHarvest() = default;
    virtual SeedType& seedType() = 0;
    virtual int maxStock() const = 0;
    virtual bool canHarvest() const = 0;
    virtual void SetCanHarvest(bool on) = 0;
    /// The machine's object name, for the full-tank message.
    virtual std::string harvesterName() const = 0;
    /// Plays the cut of one header slot with the plant's atlas cell.
    virtual void AnimCultures(int slot, engine::Vector2 offset) = 0;
};
