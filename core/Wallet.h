#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/TypeInfo.h"

/// One instalment of a purchase.
struct Debts
{
    static constexpr const char* kTypeName = "Debts";
    std::optional<std::string> debtorName;
    int daysToPay = 0;
    int month = 0;      ///< clock month in which it falls due
    int debtAmount = 0; ///< whole reais
    int installments = 0;
    bool isPaid = false;

    static void Reflect(engine::TypeInfo<Debts>& type);
};

/// One day-priced rental.
struct Rental
{
    static constexpr const char* kTypeName = "Rental";
    std::optional<std::string> itemName;
    std::optional<std::string> itemCategory;
    int dailyCost = 0; ///< whole reais
    int daysRent = 0;
    bool isActive = false;
    std::optional<std::string> GUID;

    static void Reflect(engine::TypeInfo<Rental>& type);
};

/// The farmer's money; shared with the wallet component while a map runs.
struct Wallet
{
    static constexpr const char* kTypeName = "Wallet";
    float currency = 50000.0f;
    std::vector<Debts> debts;
    std::vector<Rental> activeRentals;
    float interestPercentMonth = 0.03f;
    float interestPercentDayli = 0.01f;

    static void Reflect(engine::TypeInfo<Wallet>& type);
};
