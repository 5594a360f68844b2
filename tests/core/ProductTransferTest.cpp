/*
 * Checks the step that moves produce between two containers, under the rule of each route in
 * Routes. One test runs a table of single steps whose expected amounts are derived from the
 * route's step, capacity and tolerance; another repeats the step until the sender is empty; the
 * last covers StockUp, which fills a container from a name and an amount instead of a sender.
 * Transfer changes both containers in place and reports the amount moved and a status.
 */
#include "core/ProductTransfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
/// A route between two containers as the game runs it: its rule, the receiver's capacity and the amount
/// one step asks to move. A new route is one more row here.
struct Route
{
    const char* name;
    TransferRule rule;
    float capacity;
    float step;
};

// A new row is run through both route tests, which expect certain sizes: a step of at most 50, the
// usual sender's load, and a capacity with room for 20 + step and for tolerance + 5 + step.
// Otherwise cases meant to move a full step would be cut short.
const std::vector<Route>& Routes()
{
    static const std::vector<Route> routes = {
        {"seed bag -> planter", TransferRoutes::SeedBagToPlanter, 5000.0f, 1.0f},
        {"silo -> trailer", TransferRoutes::SiloToTrailer, 5000.0f, 4.0f},
        {"combine -> trailer", TransferRoutes::CombineToTrailer, 5000.0f, 4.0f},
        {"combine -> silo entry", TransferRoutes::CombineToSilo, 100000.0f, 16.0f},
        {"trailer -> silo entry", TransferRoutes::TrailerToSilo, 100000.0f, 16.0f},
        {"forage harvester -> trailer", TransferRoutes::ForageHarvesterToTrailer, 5000.0f, 4.0f},
        {"platform harvester -> trailer", TransferRoutes::PlatformHarvesterToTrailer, 5000.0f, 4.0f},
        {"silage pile -> loader bucket", TransferRoutes::SilagePileToLoaderBucket, 100.0f, 20.0f},
        {"loader bucket -> trailer", TransferRoutes::LoaderBucketToTrailer, 5000.0f, 1.0f},
    };
    return routes;
}

// A null name leaves seedName unset, which ProductName reports as an empty string.
SeedType Load(const char* name, float kg)
{
    SeedType s;
    if (name)
        s.seedName = name;
    s.seedStock = kg;
    return s;
}

TEST(ProductTransferTest, EveryRouteMovesOnlyWhatTheReceiverTakesAndRefusesAnotherProductAboveItsTolerance)
{
    for (const Route& r : Routes())
    {
        const float tol = r.rule.mixTolerance;
        const float step = r.step;
        struct Case
        {
            const char* label;
            SeedType sender, receiver;
            float moved;
            TransferStatus status;
            const char* receiverName; // after the step
        };
        // On the loader bucket route, with capacity 100 and step 20, the almost full receiver
        // starts at 100 - 5 = 95, takes 5 and leaves the sender 45. A different product is
        // accepted while the receiver holds no more than the tolerance, and its remainder is then
        // renamed; half a unit above that the step is refused and both sides stay as they were.
        const std::vector<Case> cases = {
            {"same product", Load("Milho", 50), Load("Milho", 20), step, TransferStatus::Moved, "Milho"},
            {"empty receiver", Load("Milho", 50), Load(nullptr, 0), step, TransferStatus::Moved, "Milho"},
            {"receiver with a name but nothing in it", Load("Milho", 50), Load("Soja", 0), step, TransferStatus::Moved,
             "Milho"},
            {"other product at the tolerance: the remainder takes the new name", Load("Milho", 50), Load("Soja", tol),
             step, TransferStatus::Moved, "Milho"},
            {"other product above the tolerance", Load("Milho", 50), Load("Soja", tol + 0.5f), 0.0f,
             TransferStatus::OtherProduct, "Soja"},
            {"receiver almost full", Load("Milho", 50), Load("Milho", r.capacity - step / 4), step / 4,
             TransferStatus::Moved, "Milho"},
            {"receiver full", Load("Milho", 50), Load("Milho", r.capacity), 0.0f, TransferStatus::ReceiverFull,
             "Milho"},
            {"sender almost empty gives what it has", Load("Milho", step / 2), Load("Milho", 20), step / 2,
             TransferStatus::Moved, "Milho"},
            {"empty sender", Load("Milho", 0), Load("Milho", 20), 0.0f, TransferStatus::NothingToSend, "Milho"},
            {"sender below zero (an old save)", Load("Milho", -0.5f), Load(nullptr, 0), 0.0f,
             TransferStatus::NothingToSend, ""},
            {"letter case", Load("Milho", 50), Load("milho", tol + 5), r.rule.ignoreCase ? step : 0.0f,
             r.rule.ignoreCase ? TransferStatus::Moved : TransferStatus::OtherProduct,
             r.rule.ignoreCase ? "Milho" : "milho"},
        };
        for (const Case& c : cases)
        {
            // Transfer works on copies, so the case keeps the starting stocks that the results are
            // compared with.
            SeedType sender = c.sender;
            SeedType receiver = c.receiver;
            const TransferResult got = Transfer(sender, receiver, r.capacity, step, r.rule);
            const std::string where = std::string(r.name) + ": " + c.label;
            EXPECT_FLOAT_EQ(got.moved, c.moved) << where;
            EXPECT_EQ(got.status, c.status) << where;
            // The same amount has to leave one side and arrive on the other.
            EXPECT_FLOAT_EQ(sender.seedStock, c.sender.seedStock - c.moved) << where << " (the sender)";
            EXPECT_FLOAT_EQ(receiver.seedStock, c.receiver.seedStock + c.moved) << where << " (the receiver)";
            EXPECT_EQ(ProductName(receiver), c.receiverName) << where;
            EXPECT_EQ(ProductName(sender), ProductName(c.sender)) << where << ": the sender keeps its name";
            EXPECT_LE(receiver.seedStock, r.capacity) << where;
            // A sender that starts at -0.5 stays there, and one that starts at zero or more must
            // not drop below zero.
            EXPECT_GE(sender.seedStock, std::min(c.sender.seedStock, 0.0f)) << where;
        }
    }
}

// The load of 7.3 is not a multiple of any step in the table, so the last step is a partial one.
// Step 1 takes seven full steps and one of 0.3, eight in all; step 4 takes two, 4 and 3.3; steps
// 16 and 20 take one.
TEST(ProductTransferTest, ASenderPouredOutStepByStepEndsAtExactlyZeroAndNothingIsMadeOrLost)
{
    for (const Route& r : Routes())
    {
        SeedType sender = Load("Girassol", 7.3f);
        SeedType receiver = Load(nullptr, 0);
        int steps = 0;
        // The capacities are far above 7.3, so the loop ends because the sender is empty and not
        // because the receiver is full. The call that ends it is not counted.
        while (Transfer(sender, receiver, r.capacity, r.step, r.rule).status == TransferStatus::Moved)
            ++steps;
        // Zero is compared exactly, since a tiny remainder would count as a load still to be
        // moved. The receiver adds up rounded parts and gets a small margin.
        EXPECT_EQ(sender.seedStock, 0.0f) << r.name;
        EXPECT_NEAR(receiver.seedStock, 7.3f, 1e-4f) << r.name;
        EXPECT_EQ(steps, static_cast<int>(std::ceil(7.3f / r.step))) << r.name;
    }
}

TEST(ProductTransferTest, StockUpTakesNothingForANonPositiveAmountAndNeverCountsANegativeLoadAsRoom)
{
    // The bin holds -2 and has a capacity of 10. The room counts as 10 and not 12, and the
    // negative load is dropped: of the 15 offered 10 are taken, and the bin ends at 10 and not 8.
    SeedType bin = Load("Trigo", -2.0f);
    TransferResult r = StockUp(bin, 10.0f, "Trigo", 15.0f, TransferRoutes::SeedBagToPlanter);
    EXPECT_FLOAT_EQ(r.moved, 10.0f);
    EXPECT_FLOAT_EQ(bin.seedStock, 10.0f);
    for (float amount : {0.0f, -1.0f})
    {
        SeedType empty = Load(nullptr, 0);
        EXPECT_EQ(StockUp(empty, 10.0f, "Trigo", amount, {}).status, TransferStatus::NothingToSend);
        // A refused amount must not leave its product name on the empty bin.
        EXPECT_FALSE(empty.seedName.has_value());
    }
}
} // namespace
