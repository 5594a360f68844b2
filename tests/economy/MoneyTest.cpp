/*
 * Pins the money arithmetic to fixed numbers: rounding, instalments, overdue interest and the
 * Brazilian text format. Instalments are rounded by the same half-to-even rule that the first test
 * checks by itself.
 */
#include <gtest/gtest.h>

#include "economy/Money.h"

namespace
{
TEST(MoneyTest, RoundingTakesHalvesToTheEvenNeighbour)
{
    const std::pair<float, int> cases[] = {{2.5f, 2}, {3.5f, 4}, {22.5f, 22}, {-2.5f, -2}, {2.4999f, 2}, {0.5f, 0}};
    for (auto [value, expected] : cases)
        EXPECT_EQ(money::RoundHalfEven(value), expected) << value;
}

TEST(MoneyTest, InstalmentsArePlainSharesBelowSixAndAnAnnuityFromSixInSinglePrecision)
{
    struct Case
    {
        float price;
        int n;
        int booked;
    };
    // 100000 in five is a plain 20000; in six the annuity at 1 % is 100000 × 0.01 / (1 − 1.01^−6),
    // about 17254.8, booked as 17255.
    const Case cases[] = {{100000, 1, 100000}, {100000, 2, 50000}, {100000, 5, 20000}, {100000, 6, 17255},
                          {100000, 10, 10558}, {100000, 12, 8885}, {100000, 18, 6098}, {100000, 24, 4707},
                          {100000, 36, 3321},  {100000, 48, 2633}, {100000, 72, 1955}, {250000, 72, 4888}};
    for (const Case& c : cases)
        EXPECT_EQ(money::RoundHalfEven(money::Instalment(0.01f, c.price, c.n)), c.booked) << c.price << " in " << c.n;
    EXPECT_EQ(money::RoundHalfEven(money::Instalment(0.0f, 100000, 12)), 8333) << "no rate: plain shares";
    // Double precision would give 8.884,88; the last cent shows that the calculation runs in
    // float.
    EXPECT_EQ(money::Currency(money::Instalment(0.01f, 100000, 12)), "R$ 8.884,89");
    EXPECT_EQ(money::Currency(money::Instalment(0.01f, 100000, 12) * 12), "R$ 106.618,67");
}

TEST(MoneyTest, OverdueInterestIsTheRoundedDailyShareTimesTheDaysOverdue)
{
    struct Case
    {
        int amount;
        int daysToPay;
        int due;
    };
    // 0.01f × 350 is exactly 3.5 in float (4 a day); widened to double it would round to 3.
    const Case cases[] = {{1000, -3, 1030}, {250, -2, 254}, {350, -1, 354}, {350, 0, 350}, {350, 3, 350}};
    // 1000 costs 10 a day, 30 for three days; 250 costs 2.5, rounded to 2, so 4 for two days. A
    // debt due today or later adds nothing.
    for (const Case& c : cases)
    {
        Debts d;
        d.debtAmount = c.amount;
        d.daysToPay = c.daysToPay;
        EXPECT_EQ(money::AmountDue(d, 0.01f), c.due) << c.amount << " at " << c.daysToPay;
    }
}

TEST(MoneyTest, CurrencyIsBrazilianWithGroupsAndCents)
{
    EXPECT_EQ(money::Currency(0.0f), "R$ 0,00");
    EXPECT_EQ(money::Currency(1234567.0f), "R$ 1.234.567,00");
    EXPECT_EQ(money::Currency(-1.0f), "-R$ 1,00");
}
} // namespace
