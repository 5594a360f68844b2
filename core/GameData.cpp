/*
 * Registers the records of the saved game state with the engine's type information, pairing each
 * key with the member that holds its value. GameData is the root, and the other Reflect functions
 * describe records that sit beneath it, down to the wallet inside the player's record. Members are
 * bound by pointer, so renaming one stops the build here, while a changed string still compiles
 * and alters the key. FilePath names the file that the tree belongs in.
 */
#include "core/GameData.h"

#include "engine/storage/Paths.h"

void SeedType::Reflect(engine::TypeInfo<SeedType>& type)
{
    type.Field("seedName", &SeedType::seedName)
        .Field("seedStock", &SeedType::seedStock)
        .Field("grainQuality", &SeedType::grainQuality);
}

void FoodStats::Reflect(engine::TypeInfo<FoodStats>& type)
{
    // foodType is saved as its number, so the enum's values must keep their meaning: a stored 4
    // comes back as CowFood, and renumbering the enum would turn it into another food.
    type.Field("foodName", &FoodStats::foodName)
        .Field("foodType", &FoodStats::foodType)
        .Field("foodAmount", &FoodStats::foodAmount)
        .Field("foodQuality", &FoodStats::foodQuality);
}

void SilageMap::Reflect(engine::TypeInfo<SilageMap>& type)
{
    type.Field("silageName", &SilageMap::silageName)
        .Field("worldPosition", &SilageMap::worldPosition)
        .Field("worldRotation", &SilageMap::worldRotation)
        .Field("amount", &SilageMap::amount)
        .Field("fermentationStage", &SilageMap::fermentationStage)
        .Field("isCoveredWithLiner", &SilageMap::isCoveredWithLiner);
}

void Debts::Reflect(engine::TypeInfo<Debts>& type)
{
    type.Field("debtorName", &Debts::debtorName)
        .Field("daysToPay", &Debts::daysToPay)
        .Field("month", &Debts::month)
        .Field("debtAmount", &Debts::debtAmount)
        .Field("installments", &Debts::installments)
        .Field("isPaid", &Debts::isPaid);
}

void Rental::Reflect(engine::TypeInfo<Rental>& type)
{
    type.Field("itemName", &Rental::itemName)
        .Field("itemCategory", &Rental::itemCategory)
        .Field("dailyCost", &Rental::dailyCost)
        .Field("daysRent", &Rental::daysRent)
        .Field("isActive", &Rental::isActive)
        .Field("GUID", &Rental::GUID);
}

void Wallet::Reflect(engine::TypeInfo<Wallet>& type)
{
    // Spelling counts: interestPercentDayli, like enableMirros and traillersLoad in GameData, is
    // the key itself, so a tidier string would no longer match values stored under the present
    // one.
    type.Field("currency", &Wallet::currency)
        .Field("debts", &Wallet::debts)
        .Field("activeRentals", &Wallet::activeRentals)
        .Field("interestPercentMonth", &Wallet::interestPercentMonth)
        .Field("interestPercentDayli", &Wallet::interestPercentDayli);
}

void PlayerData::Reflect(engine::TypeInfo<PlayerData>& type)
{
    type.Field("position", &PlayerData::position)
        .Field("rotation", &PlayerData::rotation)
        .Field("health", &PlayerData::health)
        .Field("hunger", &PlayerData::hunger)
        .Field("thirst", &PlayerData::thirst)
        .Field("hasWeapon", &PlayerData::hasWeapon)
        .Field("wallet", &PlayerData::wallet);
}

void VehicleLoad::Reflect(engine::TypeInfo<VehicleLoad>& type)
{
    type.Field("prefabName", &VehicleLoad::prefabName)
        .Field("category", &VehicleLoad::category)
        .Field("position", &VehicleLoad::position)
        .Field("rotation", &VehicleLoad::rotation)
        .Field("fuel", &VehicleLoad::fuel)
        .Field("oil", &VehicleLoad::oil)
        .Field("workedHours", &VehicleLoad::workedHours)
        .Field("damage", &VehicleLoad::damage)
        .Field("isOwned", &VehicleLoad::isOwned)
        .Field("seedType_Harvest", &VehicleLoad::seedType_Harvest)
        .Field("Guid", &VehicleLoad::Guid);
}

void TrailerLoad::Reflect(engine::TypeInfo<TrailerLoad>& type)
{
    type.Field("prefabName", &TrailerLoad::prefabName)
        .Field("category", &TrailerLoad::category)
        .Field("position", &TrailerLoad::position)
        .Field("rotation", &TrailerLoad::rotation)
        .Field("damage", &TrailerLoad::damage)
        .Field("seedType", &TrailerLoad::seedType)
        .Field("isOwned", &TrailerLoad::isOwned)
        .Field("Guid", &TrailerLoad::Guid);
}

void FoodLoad::Reflect(engine::TypeInfo<FoodLoad>& type)
{
    type.Field("prefabName", &FoodLoad::prefabName)
        .Field("category", &FoodLoad::category)
        .Field("position", &FoodLoad::position)
        .Field("rotation", &FoodLoad::rotation)
        .Field("foodStats", &FoodLoad::foodStats)
        .Field("Guid", &FoodLoad::Guid);
}

void SeedLoad::Reflect(engine::TypeInfo<SeedLoad>& type)
{
    // The identifier's key is guid here, Guid in the vehicle, trailer and food records, and GUID
    // in rentals and silos. Each record must keep its own form, since these are different strings.
    type.Field("prefabName", &SeedLoad::prefabName)
        .Field("category", &SeedLoad::category)
        .Field("position", &SeedLoad::position)
        .Field("rotation", &SeedLoad::rotation)
        .Field("seedType", &SeedLoad::seedType)
        .Field("guid", &SeedLoad::guid);
}

void WeatherStats::Reflect(engine::TypeInfo<WeatherStats>& type)
{
    // GameData starts this record with the positional list {7, 0, 0, 60.0f}, which follows the
    // member order of the struct, not the order of these calls. At a multiplier of 60 a real
    // second is a game minute, so a full game day takes 24 real minutes.
    type.Field("hour", &WeatherStats::hour)
        .Field("minute", &WeatherStats::minute)
        .Field("currentDay", &WeatherStats::currentDay)
        .Field("timeMultiplier", &WeatherStats::timeMultiplier);
}

void SiloStats::Reflect(engine::TypeInfo<SiloStats>& type)
{
    type.Field("name", &SiloStats::name).Field("GUID", &SiloStats::GUID).Field("seedTypes", &SiloStats::seedTypes);
}

void GameData::Reflect(engine::TypeInfo<GameData>& type)
{
    // A new member of GameData needs an entry here as well; without one the code compiles but the
    // type information does not know the member.
    type.Field("enableMirros", &GameData::enableMirros)
        .Field("planterType", &GameData::planterType)
        .Field("TireDieCultures", &GameData::TireDieCultures)
        .Field("ShowMobileButtons", &GameData::ShowMobileButtons)
        .Field("silageMaps", &GameData::silageMaps)
        .Field("siloStats", &GameData::siloStats)
        .Field("playerData", &GameData::playerData)
        .Field("vehiclesLoad", &GameData::vehiclesLoad)
        .Field("traillersLoad", &GameData::traillersLoad)
        .Field("foodsLoad", &GameData::foodsLoad)
        .Field("seedsLoad", &GameData::seedsLoad)
        .Field("weatherStats", &GameData::weatherStats);
}

std::string GameData::FilePath(const std::string& mapName)
{
    // No separator is added between the two parts, so the folder string has to end in one;
    // otherwise the file name would run into the folder's.
    return engine::Paths::MapFolder(mapName) + "GameData.qxv";
}
