/*
 * Checks the price per kilogram that MarketFloating gives for a product name in the current month,
 * which the tests choose by setting the day.
 */
#include "economy/MarketFloating.h"
#include "EconomyFixture.h"

namespace
{
class MarketFloatingTest : public EconomyFixture
{
  protected:
    MarketFloatingTest() { market = engine::GameObject::Create("Market")->AddComponent<MarketFloating>(); }
    MarketFloating* market = nullptr;
};

TEST_F(MarketFloatingTest, GrainPricesPerKilogramFollowTheMonthAndOtherNamesSellAtOne)
{
    struct Case
    {
        const char* name;
        int month;
        float price;
    };
    const Case cases[] = {
        {"Soja", 4, 1.52f}, {"Milho", 0, 1.41f},       {"Trigo", 11, 1.8125f}, {"Girassol", 9, 1.35f * (52.0f / 60.0f)},
        {"milho", 0, 1.0f}, {"Silage_Milho", 0, 1.0f}, {"", 3, 1.0f}};
    for (const Case& c : cases)
    {
        // Four days make a month and months count from 0, so month 11 is day 44.
        SetDay(c.month * 4);
        EXPECT_FLOAT_EQ(market->GetMarketFloat(c.name), c.price) << c.name << " in month " << c.month;
    }
}

TEST_F(MarketFloatingTest, ThePriceIsReadWhenAskedAndTheSceneCanSetTheBase)
{
    market->SojaPreco = 150.0f;
    SetDay(16); // month 4
    // The base of 150 becomes 150 / 60 = 2.5 per kilogram, which the month's factor of 0.76 brings
    // to 1.9.
    EXPECT_FLOAT_EQ(market->GetMarketFloat("Soja"), 0.76f * 2.5f);
    SetDay(20); // month 5
    EXPECT_FLOAT_EQ(market->GetMarketFloat("Soja"), 1.16f * 2.5f);
}
} // namespace
