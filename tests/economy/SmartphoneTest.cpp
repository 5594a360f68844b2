/*
 * Checks the figures the phone shows against wallet, debt, rental and clock values set directly by
 * the tests. Most tests follow one pattern: change the shared wallet, ask the phone to refresh a
 * label, then compare the text exactly. The midnight test instead lets the passing day trigger the
 * refresh, and the last test ties the label, the wallet settings and the saved player data to one
 * wallet.
 */
#include "EconomyFixture.h"

namespace
{
using SmartphoneTest = EconomyFixture;

// A daysToPay below zero means overdue, and the debt stays unpaid unless the test sets isPaid.
Debts Debt(int amount, int daysToPay, int month)
{
    Debts d;
    d.debtorName = "Loja";
    d.debtAmount = amount;
    d.daysToPay = daysToPay;
    d.month = month;
    return d;
}

TEST_F(SmartphoneTest, TheBalanceIsAWholeNumberAfterTheCurrencySign)
{
    const std::pair<float, const char*> cases[] = {
        {50000.4f, "Saldo: R$50000"}, {-250.0f, "Saldo: R$-250"}, {0.0f, "Saldo: R$0"}};
    for (auto [balance, text] : cases)
    {
        wallet().currency = balance;
        phone->UpdateMoney();
        EXPECT_EQ(phone->moneyLabel->text, text);
    }
}

// Interest is one per cent for each overdue day, rounded per day: 250 gives 2.5, counted as 2, so
// two days make 254, while 3.5 counts as 4. This fits halves going to the even number. The paid
// debt is overdue too, so only isPaid keeps it out.
TEST_F(SmartphoneTest, TheDebtTotalCountsThisMonthsAndOverdueDebtsWithInterest)
{
    SetDay(20); // month 5
    struct Case
    {
        Debts debt;
        int counted;
    };
    Debts paid = Debt(999, -1, 5);
    paid.isPaid = true;
    const Case cases[] = {{Debt(500, 2, 5), 500},  // this month
                          {Debt(350, -1, 2), 354}, // overdue from an earlier month, with R(3.5) = 4
                          {Debt(300, 0, 4), 0},    // the month just ended, not yet overdue
                          {Debt(700, 4, 6), 0},    // a later month
                          {Debt(250, -2, 8), 254}, // a later month, overdue (the first debt counts down early)
                          {paid, 0}};
    int total = 0;
    wallet().debts.clear();
    for (const Case& c : cases)
    {
        wallet().debts.push_back(c.debt);
        total += c.counted;
        // Checked after each added debt, so a failure points to the case that caused it.
        EXPECT_EQ(phone->GetTotalDebts(), total) << "after the debt of " << c.debt.debtAmount;
    }
    phone->UpdateTotalDebts();
    EXPECT_EQ(phone->totalDebtsLabel->text, "Dívidas: R$1108");
}

TEST_F(SmartphoneTest, TheRentalTotalIsEveryRentalsDaysTimesItsCost)
{
    ws->RentItem("A", "Vehicles", 300, "a");
    ws->RentItem("B", "Vehicles", 300, "b");
    // The days are set directly, giving 2 x 300 + 5 x 300 = 2100.
    wallet().activeRentals[0].daysRent = 2;
    wallet().activeRentals[1].daysRent = 5;
    phone->UpdateTotalRents();
    EXPECT_EQ(phone->GetTotalRents(), 2100);
    EXPECT_EQ(phone->totalRentsLabel->text, "Aluguéis: R$2100");
}

TEST_F(SmartphoneTest, MidnightRefreshesTheTotalsAndTheHomeScreenShowsTheClock)
{
    SetDay(20);
    wallet().debts = {Debt(400, 0, 5)};
    phone->UpdateTotalDebts();
    EXPECT_EQ(phone->totalDebtsLabel->text, "Dívidas: R$400");
    // No refresh is called here: the label must change by itself, from 400 to 400 plus one per
    // cent.
    NextMidnight(); // into day 21, still month 5; the debt is a day overdue
    EXPECT_EQ(phone->totalDebtsLabel->text, "Dívidas: R$404");

    clock->hour = 7;
    clock->minutes = 5;
    phone->HomeScreen->SetActive(false);
    phone->OpenSmartphoneScreen();
    EXPECT_TRUE(phone->HomeScreen->activeSelf());
    EXPECT_EQ(phone->clock->text, "07:05");
    phone->CloseSmartphoneScreen();
    EXPECT_FALSE(phone->HomeScreen->activeSelf());
}

TEST_F(SmartphoneTest, TheLoadedWalletIsTheOneShownAndSaved)
{
    EXPECT_EQ(phone->moneyLabel->text, "Saldo: R$50000") << "a new game starts with 50000";
    // Guards the dereference on the next line.
    ASSERT_TRUE(farm.farm->gameData.playerData);
    EXPECT_EQ(farm.farm->gameData.playerData->wallet, ws->wallet);
}
} // namespace
