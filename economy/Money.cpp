/*
 * Works out instalments, overdue interest and currency text in single precision; Instalment asks
 * WithInterest which formula applies, and AmountDue adds OverdueInterest to the debt.
 */
#include "economy/Money.h"

#include <cmath>
#include <cstdlib>

#include "engine/text/Format.h"

namespace money
{
int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

bool WithInterest(float rate, int n) { return n >= 6 && rate != 0.0f; }

float Instalment(float rate, float price, int n)
{
    if (n <= 0)
        return price; // no count is offered below 1; booking it whole keeps the debt
    if (!WithInterest(rate, n))
        return price / static_cast<float>(n);
    const float growth = std::pow(1.0f + rate, static_cast<float>(n));
    return rate * price * growth / (growth - 1.0f);
}

int OverdueInterest(const Debts& debt, float rate)
{
    if (debt.daysToPay >= 0)
        return 0;
    // The daily interest is rounded before it is multiplied: 350 at 0.01 gives 3.5, so 4 a day and
    // 12 after three days, where rounding last would give 10.
    return RoundHalfEven(rate * static_cast<float>(debt.debtAmount)) * std::abs(debt.daysToPay);
}

int AmountDue(const Debts& debt, float rate) { return debt.debtAmount + OverdueInterest(debt, rate); }

std::string Currency(float value) { return engine::Format(engine::Culture::PtBR(), "{0:C}", value); }
} // namespace money
