/*
 * Moves product between containers under a route's rule. Transfer caps the amount at the sender's
 * stock, StockUp decides how much the receiver accepts, and only that figure is deducted, so a
 * refusal leaves both loads unchanged.
 */
#include "core/ProductTransfer.h"

#include <algorithm>
#include <cctype>

namespace
{
bool SameName(const std::string& a, const std::string& b, bool ignoreCase)
{
    if (!ignoreCase)
        return a == b;
    // Sizes are compared first because std::equal reads as many bytes of b as a has; unsigned char
    // keeps tolower's argument in its valid range.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}
} // namespace

std::string ProductName(const SeedType& load) { return load.seedName.value_or(""); }

bool RefusesOtherProduct(const SeedType& load, const std::string& product, const TransferRule& rule)
{
    const std::string held = ProductName(load);
    // With a tolerance of 10, a hopper holding 10 kg of another seed still accepts, and one
    // holding 10.5 kg refuses.
    return !held.empty() && !SameName(held, product, rule.ignoreCase) && load.seedStock > rule.mixTolerance;
}

TransferResult StockUp(SeedType& load, float capacity, const std::string& product, float amount,
                       const TransferRule& rule)
{
    // The negated test turns NaN away too.
    if (!(amount > 0.0f))
        return {0.0f, TransferStatus::NothingToSend};
    if (RefusesOtherProduct(load, product, rule))
        return {0.0f, TransferStatus::OtherProduct};
    // A slightly negative load (an old save) counts as empty room, never as extra room.
    const float room = capacity - std::max(load.seedStock, 0.0f);
    if (!(room > 0.0f))
        return {0.0f, TransferStatus::ReceiverFull};
    // Capacity 100 with 95 held and 20 offered leaves room for 5: 5 kg move and the sender keeps
    // 15.
    const float taken = std::min(amount, room);
    load.seedStock = std::max(load.seedStock, 0.0f) + taken;
    load.seedName = product;
    return {taken, TransferStatus::Moved};
}

TransferResult Transfer(SeedType& sender, SeedType& receiver, float receiverCapacity, float amount,
                        const TransferRule& rule)
{
    const float offered = std::min(amount, sender.seedStock);
    if (!(offered > 0.0f))
        return {0.0f, TransferStatus::NothingToSend};
    TransferResult r = StockUp(receiver, receiverCapacity, ProductName(sender), offered, rule);
    // Taking the whole stock leaves exactly zero rather than a rounding residue.
    sender.seedStock = r.moved >= sender.seedStock ? 0.0f : sender.seedStock - r.moved;
    return r;
}
