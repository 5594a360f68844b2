/*
 * Checks the wallet: credits and withdrawals, instalments and rentals, the daily count at
 * midnight, the debt list and paying from it. Debts and rentals are booked for the clock's current
 * month, NextMidnight then moves the counters, and the list and phone labels show the result. The
 * tests set the day before they book, since a debt's month is taken from the clock. The days used
 * here fit months of four days and years of 48, so day 20 is in month 5 and day 40 in month 10.
 */
#include "EconomyFixture.h"
#include "economy/Money.h"

namespace
{
using WalletSettingsTest = EconomyFixture;

// Builds one unpaid debt for a hand-made list. The last two arguments are both plain numbers and
// easy to swap: Debt("A", 10, 4, 0) has 4 days left and belongs to month 0.
Debts Debt(const char* name, int amount, int daysToPay, int month)
{
    Debts d;
    d.debtorName = name;
    d.debtAmount = amount;
    d.daysToPay = daysToPay;
    d.month = month;
    d.installments = 1;
    return d;
}

TEST_F(WalletSettingsTest, PixCreditsShowAGreenToastForFiveSecondsEvenForNothing)
{
    ClearToasts();
    ws->AddMoney(1500, "Silo Central");
    EXPECT_FLOAT_EQ(wallet().currency, 51500.0f);
    EXPECT_EQ(engine::Toast::current(),
              "<color=green>Você recebeu um Pix de <i>R$ 1.500,00</i> de Silo Central.</color>");
    EXPECT_EQ(phone->moneyLabel->text, "Saldo: R$51500");
    // 4.9 s and then 0.2 s more bracket the 5 s limit without depending on the exact frame in
    // which the toast goes.
    harness.StepSeconds(4.9f);
    EXPECT_FALSE(engine::Toast::current().empty()) << "still up before 5 s";
    harness.StepSeconds(0.2f);
    EXPECT_TRUE(engine::Toast::current().empty());

    ws->AddMoney(0, "Ninguém");
    EXPECT_EQ(engine::Toast::current(), "<color=green>Você recebeu um Pix de <i>R$ 0,00</i> de Ninguém.</color>");
}

TEST_F(WalletSettingsTest, RemovingMoneyNeedsTheBalanceUnlessNegativeIsAllowed)
{
    struct Case
    {
        float balance;
        int amount;
        bool negativate;
        float after;
        bool refused;
    };
    // The third row is the boundary: a withdrawal equal to the balance is allowed and leaves 0.
    // Only the refused one shows a toast.
    const Case cases[] = {{100, 150, false, 100, true}, {100, 150, true, -50, false}, {100, 100, false, 0, false}};
    for (const Case& c : cases)
    {
        ClearToasts();
        wallet().currency = c.balance;
        EXPECT_EQ(ws->RemoveMoney(c.amount, c.negativate), !c.refused);
        EXPECT_FLOAT_EQ(wallet().currency, c.after);
        EXPECT_EQ(engine::Toast::current(), c.refused ? "Saldo Insuficiente!" : "");
    }
}

TEST_F(WalletSettingsTest, APurchaseBooksItsInstalmentsFromThisMonthWithoutTouchingTheBalance)
{
    SetDay(20); // month 5
    // Far less than the price, to show that booking instalments does not ask for the money.
    wallet().currency = 10.0f;
    EXPECT_EQ(ws->GenerateInstallments("Concessionária", 12, 100000),
              "Compra efetuada no valor de R$ 100000 em 12x de R$ 8885 no nome de Concessionária.");
    ASSERT_EQ(wallet().debts.size(), 12u);
    for (int i = 0; i < 12; ++i)
    {
        const Debts& d = wallet().debts[static_cast<std::size_t>(i)];
        // Months run on past 11 without wrapping: the twelfth instalment gets 5 + 11 = 16.
        EXPECT_EQ(d.month, 5 + i);
        EXPECT_EQ(d.daysToPay, 4);
        EXPECT_EQ(d.debtAmount, 8885);
        EXPECT_EQ(d.installments, 12);
        EXPECT_EQ(d.debtorName, "Concessionária");
        EXPECT_FALSE(d.isPaid);
    }
    EXPECT_FLOAT_EQ(wallet().currency, 10.0f);

    EXPECT_EQ(ws->RentItem("Trator_4x4", "Vehicles/Tratores", 300, "guid-x"),
              "Você alugou Trator_4x4 por R$ 300/dia. Lembre-se de devolver para evitar acúmulo de valor.");
    ASSERT_EQ(wallet().activeRentals.size(), 1u);
    const Rental& r = wallet().activeRentals[0];
    EXPECT_EQ(r.itemCategory, "Vehicles/Tratores");
    EXPECT_EQ(r.dailyCost, 300);
    // The day of booking already counts as the first day.
    EXPECT_EQ(r.daysRent, 1);
    EXPECT_TRUE(r.isActive);
    EXPECT_EQ(r.GUID, "guid-x");
}

TEST_F(WalletSettingsTest, MidnightCountsDaysOnlyForDueInstalmentsAndTheFirstOne)
{
    SetDay(20); // month 5
    ws->GenerateInstallments("Loja", 3, 300);
    ws->RentItem("Carreta", "Implements/Carretas", 50, "g");
    wallet().activeRentals.push_back(wallet().activeRentals[0]);
    // A copy of the first rental that differs only in being inactive, so the two can be compared
    // after midnight.
    wallet().activeRentals[1].isActive = false;
    const float balance = wallet().currency;
    clock->hour = 23; // a rental booked at 23:00 costs two days after the first midnight
    NextMidnight();
    EXPECT_EQ(wallet().debts[0].daysToPay, 3);
    EXPECT_EQ(wallet().debts[1].daysToPay, 4) << "month 6 has not come";
    EXPECT_EQ(wallet().activeRentals[0].daysRent, 2);
    EXPECT_EQ(wallet().activeRentals[1].daysRent, 2) << "inactive rentals count too";
    EXPECT_FLOAT_EQ(wallet().currency, balance) << "no money moves at midnight";

    // The first debt of the list counts whatever its month.
    wallet().debts.erase(wallet().debts.begin());
    NextMidnight();
    EXPECT_EQ(wallet().debts[0].daysToPay, 3);
    EXPECT_EQ(wallet().debts[1].daysToPay, 4);
}

TEST_F(WalletSettingsTest, TheMonthJustEndedIsComparedAtMidnight)
{
    SetDay(23); // the last day of month 5
    clock->GetMonth();
    // A takes the first place, which counts in any month, so B and C are judged by their month
    // alone.
    wallet().debts = {Debt("A", 10, 4, 0), Debt("B", 10, 4, 5), Debt("C", 10, 4, 6)};
    NextMidnight();
    EXPECT_EQ(clock->monthIndex, 6);
    EXPECT_EQ(wallet().debts[1].daysToPay, 3);
    EXPECT_EQ(wallet().debts[2].daysToPay, 4) << "compared with month 5, the day that ended";
}

// Months wrap with the year: a debt listed in December stays listed in January, and instalments booked
// past month 11 come due in their month of the next year.
TEST_F(WalletSettingsTest, DebtsStayListedAndComeDueAcrossTheNewYear)
{
    SetDay(40); // month 10
    // Books months 10 to 27, one debt for each.
    ws->GenerateInstallments("Loja", 18, 18000);
    for (int i = 0; i < 8; ++i) // through months 10 and 11 into the new year
        NextMidnight();
    ASSERT_EQ(clock->currentDay, 0);
    ASSERT_EQ(clock->monthIndex, 0);
    int listed = 0;
    for (const Debts& d : wallet().debts)
        listed += WalletSettings::IsDue(d, clock->monthIndex) ? 1 : 0;
    EXPECT_EQ(listed, 3) << "the instalments of months 10, 11 and the new month 0";
    // The new year takes 12 off each month: 10 becomes -2, 11 becomes -1 and 12 becomes 0. A debt
    // is then due when its month is not after the current one, with no special case for December.
    EXPECT_EQ(wallet().debts[0].month, -2);
    // Its 4 days were used up by the four midnights of month 11; the instalment of month 0 has not
    // started counting.
    EXPECT_EQ(wallet().debts[1].daysToPay, 0);
    EXPECT_EQ(wallet().debts[2].daysToPay, 4);
    for (int i = 0; i < 4; ++i)
        NextMidnight();
    EXPECT_EQ(wallet().debts[1].daysToPay, -4) << "December's instalment goes overdue in January and stays listed";
    EXPECT_TRUE(WalletSettings::IsDue(wallet().debts[1], clock->monthIndex));
    EXPECT_EQ(wallet().debts[2].daysToPay, 0);
    EXPECT_EQ(wallet().debts[3].daysToPay, 4);
    EXPECT_TRUE(WalletSettings::IsDue(wallet().debts[3], clock->monthIndex)) << "month 1 of the new year";
    // The last instalment was booked for 10 + 17 = 27, and 27 - 12 = 15.
    EXPECT_EQ(wallet().debts[17].month, 15) << "months past the year keep their place";
}

TEST_F(WalletSettingsTest, TheDebtListShowsDueDebtsWithTheirOverdueValueAndDayWord)
{
    SetDay(20); // month 5
    // D belongs to a later month and F is paid, so neither is listed. The overdue values fit 1 % a
    // day, rounded to a whole amount with halves going to the even number, then multiplied by the
    // days: 350 gives 3.5, so 4, and 354; 250 gives 2.5, so 2, and over two days 254.
    wallet().debts = {Debt("Loja A", 1000, -3, 2), Debt("Loja B", 350, -1, 5), Debt("Loja C", 500, 1, 5),
                      Debt("Loja D", 500, 4, 6),   Debt("Loja E", 250, -2, 0), Debt("Loja F", 100, 0, 4)};
    wallet().debts[5].isPaid = true;
    ASSERT_TRUE(driver.Click(ws->showHideDebitsList->gameObject()));
    EXPECT_TRUE(ws->contentDebitsVisualizer->activeSelf());
    EXPECT_EQ(DebtRowTexts(), (std::vector<std::string>{
                                  "Descrição: Loja A\r\nValor: R$ 1030\r\nVencimento: -3 dias\r\n----------------",
                                  "Descrição: Loja B\r\nValor: R$ 354\r\nVencimento: -1 dia\r\n----------------",
                                  "Descrição: Loja C\r\nValor: R$ 500\r\nVencimento: 1 dia\r\n----------------",
                                  "Descrição: Loja E\r\nValor: R$ 254\r\nVencimento: -2 dias\r\n----------------"}));
    // A row keeps the debt's place in the wallet, not its own place in the list. D was skipped, so
    // the fourth row points to index 4.
    EXPECT_EQ(ws->debtRows()[3]->debtIndex, 4);
    // The sum of the listed values with interest: 1030 + 354 + 500 + 254 = 2138.
    EXPECT_EQ(phone->totalDebtsLabel->text, "Dívidas: R$2138") << "this month's and the overdue ones";

    ASSERT_TRUE(driver.Click(ws->showHideDebitsList->gameObject()));
    EXPECT_FALSE(ws->contentDebitsVisualizer->activeSelf()) << "the button toggles the list";
}

TEST_F(WalletSettingsTest, PayingADebtTakesItsBaseAmountRemovesItAndSaves)
{
    SetDay(20);
    wallet().currency = 1200.0f;
    wallet().debts = {Debt("Loja A", 1000, -3, 2), Debt("Loja B", 800, 2, 5)};
    ws->PopulateDebitsUI(true);
    ClearToasts();
    ASSERT_TRUE(driver.Click(ws->debtRows()[0]->payDebitButton->gameObject()));
    // The row shows 1030, but 1200 - 1000 = 200 remains.
    EXPECT_FLOAT_EQ(wallet().currency, 200.0f) << "the overdue interest is shown, not charged";
    ASSERT_EQ(wallet().debts.size(), 1u);
    EXPECT_EQ(wallet().debts[0].debtorName, "Loja B");
    EXPECT_EQ(engine::Toast::current(), "Pagou a Conta: Loja A: R$: 1000");
    EXPECT_TRUE(farm.farm->isSaving) << "the full save starts";
    // The rows are rebuilt after a payment, because removing a debt shifts the indexes that the
    // remaining rows hold.
    EXPECT_EQ(DebtRowTexts().size(), 1u);
    EXPECT_EQ(phone->moneyLabel->text, "Saldo: R$200");
    fakes::StepUntilSaved(harness, *farm.farm);
    GameData saved;
    ASSERT_TRUE(engine::SaveFile::Load(farm.File(), GameData::kKey, saved));
    // Both pointers must be set before the next line reads through them.
    ASSERT_TRUE(saved.playerData && saved.playerData->wallet);
    EXPECT_EQ(saved.playerData->wallet->debts.size(), 1u);

    ClearToasts();
    ASSERT_TRUE(driver.Click(ws->debtRows()[0]->payDebitButton->gameObject()));
    EXPECT_EQ(engine::Toast::current(), "Saldo insuficiente! Saldo: 200 < Conta: 800");
    EXPECT_EQ(wallet().debts.size(), 1u);
    EXPECT_FLOAT_EQ(wallet().currency, 200.0f);

    DebitCard* stale = ws->debtRows()[0];
    // One debt is left, so index 5 stands for a row that outlived its debt.
    stale->debtIndex = 5;
    stale->PayDebit(*ws);
    EXPECT_EQ(wallet().debts.size(), 1u) << "a row past the end does nothing";
}
} // namespace
