#pragma once
#include <optional>
#include <string>

#include "core/SeedType.h"

/// How one route between containers treats the receiver's load. Each route names its own rule, so the
/// combine, trailers, silos, the forage harvester and the loader all move product by the same code.
struct TransferRule
{
    /// The receiver may still hold this many kilograms of another product and take the new one (the
    /// remainder takes the new name); above it the route refuses.
    float mixTolerance = 0.0f;
    /// Product names match whatever their letter case.
    bool ignoreCase = false;
};

/// The routes that exist, each with its rule.
namespace TransferRoutes
{
/// A seed bag pouring into a planter's hopper.
inline constexpr TransferRule SeedBagToPlanter{10.0f, false};
/// An own silo pouring into the trailer in its bay.
inline constexpr TransferRule SiloToTrailer{1.0f, false};
/// A combine's spout pouring into the trailer below it.
inline constexpr TransferRule CombineToTrailer{10.0f, false};
/// A combine's spout pouring into a silo's entry of its grain.
inline constexpr TransferRule CombineToSilo{0.0f, false};
/// A trailer unloading into an own silo's entry of its grain.
inline constexpr TransferRule TrailerToSilo{0.0f, false};
/// A forage harvester blowing chopped crop into the trailer beside it.
inline constexpr TransferRule ForageHarvesterToTrailer{0.0f, false};
/// A platform harvester's spout pouring into a trailer: any other product refuses, whatever its letter case.
inline constexpr TransferRule PlatformHarvesterToTrailer{0.0f, true};
/// A front loader's bucket scooping a silage pile.
inline constexpr TransferRule SilagePileToLoaderBucket{0.0f, false};
/// A front loader's bucket pouring into the trailer below it.
inline constexpr TransferRule LoaderBucketToTrailer{0.0f, false};
} // namespace TransferRoutes

enum class TransferStatus
{
    Moved,         ///< some product moved
    NothingToSend, ///< the sender is empty, or the amount asked for is not positive
    OtherProduct,  ///< the receiver holds too much of another product
    ReceiverFull,  ///< the receiver is at its capacity
};

struct TransferResult
{
    float moved = 0.0f; ///< kilograms that changed hands
    TransferStatus status = TransferStatus::NothingToSend;
};

/// A load's product name; empty when it has none.
std::string ProductName(const SeedType& load);

/// True when a receiver holding `load` refuses `product` under `rule`: it holds more than the tolerance
/// of a product with another (non-empty) name.
bool RefusesOtherProduct(const SeedType& load, const std::string& product, const TransferRule& rule);

/// The receiver's side of a transfer: takes up to `amount` kilograms of `product` into `load`, clamped to
/// `capacity`, and says how much it took. A load it takes is named after the product.
TransferResult StockUp(SeedType& load, float capacity, const std::string& product, float amount,
                       const TransferRule& rule);

/// Moves up to `amount` kilograms from `sender` to `receiver`: never more than the sender holds, and the
/// sender gives up only what the receiver's StockUp took. The sender keeps its name when emptied.
TransferResult Transfer(SeedType& sender, SeedType& receiver, float receiverCapacity, float amount,
                        const TransferRule& rule);
