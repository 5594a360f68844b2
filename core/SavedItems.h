#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/GameData.h"

/// Why a spawned copy receives a record: it comes back from the file, or it was just bought or rented
/// (or is a default object of a new map).
enum class SpawnReason
{
    Loaded,
    Bought
};

/// The faces that saved world objects show the game state. The components that own the data (vehicle
/// stats, implement stats, food, seed bag, silo) implement them; the game state finds them on a copy with
/// GetComponent and moves record values in and out through them.
class ISavedVehicle
{
  public:
    virtual ~ISavedVehicle() = default;
    /// Loaded: fuel, oil, hours, damage, names, ownership, GUID and a combine's tank. Bought: hours 0,
    /// names, ownership and GUID only.
    virtual void ApplyRecord(const VehicleLoad& record, SpawnReason reason) = 0;
    /// Hours, damage, fuel, oil and a combine's tank (null without one); the pose is copied by the caller.
    virtual void CaptureRecord(VehicleLoad& record) const = 0;
};

class ISavedImplement
{
  public:
    virtual ~ISavedImplement() = default;
    /// Damage, the load (the record's own object), names, ownership, GUID; a bought one also its pose.
    virtual void ApplyRecord(const TrailerLoad& record, SpawnReason reason) = 0;
    /// Damage and the load.
    virtual void CaptureRecord(TrailerLoad& record) const = 0;
};

class ISavedFood
{
  public:
    virtual ~ISavedFood() = default;
    /// Name, type, amount, quality and GUID.
    virtual void ApplyRecord(const FoodLoad& record, SpawnReason reason) = 0;
};

class ISavedSeedBag
{
  public:
    virtual ~ISavedSeedBag() = default;
    /// The bag's load (the record's object) and GUID.
    virtual void ApplyRecord(const SeedLoad& record, SpawnReason reason) = 0;
    /// The bag's current load; null when it has none.
    virtual std::shared_ptr<SeedType> CurrentLoad() const = 0;
};

/// A player silo: its scene-set name, its identity and its list of contents.
class ISavedSilo
{
  public:
    virtual ~ISavedSilo() = default;
    virtual std::string SiloName() const = 0;
    virtual std::optional<std::string> SiloGuid() const = 0;
    virtual void SetSiloGuid(const std::optional<std::string>& guid) = 0;
    virtual std::shared_ptr<SeedTypeList> SiloContents() const = 0;
    virtual void SetSiloContents(std::shared_ptr<SeedTypeList> contents) = 0;
};

/// The player component's face: the record it shares with the game state.
class ISavedPlayer
{
  public:
    virtual ~ISavedPlayer() = default;
    virtual std::shared_ptr<PlayerData> PlayerRecord() const = 0;
    virtual void SetPlayerRecord(std::shared_ptr<PlayerData> record) = 0;
};
