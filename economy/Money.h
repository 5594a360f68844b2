#pragma once
#include <string>

#include "core/Wallet.h"

/// The money rules shared by the wallet, the phone, the shops and later the missions and resale. All of
/// them work in single precision: the rounding of a float product is what the player sees (0.01f × 350 is
/// exactly 3.5 and rounds to 4; in double it would be 3).
namespace money
{
/// Nearest whole number, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
int RoundHalfEven(float value);
/// One instalment of price in n parts: the plain share below 6 parts or at no rate, else the annuity with
/// the rate as the rate per instalment. Unrounded.
float Instalment(float rate, float price, int n);
/// Whether Instalment charges interest for n parts at this rate.
bool WithInterest(float rate, int n);
/// R(rate × amount) per day overdue; 0 while the debt is not overdue.
int OverdueInterest(const Debts& debt, float rate);
/// The debt's amount with its overdue interest, as shown to the player.
int AmountDue(const Debts& debt, float rate);
/// "R$ 1.234,56".
std::string Currency(float value);
/// Months in the game year; a debt's stored month moves back by this much when the year wraps.
constexpr int kMonthsPerYear = 12;
} // namespace money
