/*
 * Settles debts and rentals from the wallet lists. Both payments check the index and the balance
 * before changing anything, then take the money, drop the entry, refresh the screens and ask the
 * farm to save. Paying a rental also removes the machine through RemoveVehicleOffWorld.
 */
#include "economy/DebitCard.h"

#include "core/FarmManager.h"
#include "economy/MachineRemoval.h"
#include "economy/Smartphone.h"
#include "economy/WalletSettings.h"
#include "engine/runtime/Log.h"
#include "engine/text/Format.h"
#include "engine/ui/Toast.h"

using namespace engine;

void DebitCard::Reflect(TypeInfo<DebitCard>& type)
{
    type.Field("debtIndex", &DebitCard::debtIndex)
        .Field("debitLabel", &DebitCard::debitLabel)
        .Field("payDebitButton", &DebitCard::payDebitButton);
}

void DebitCard::PayDebit(WalletSettings& ws)
{
    Wallet& w = ws.Money();
    if (debtIndex < 0 || static_cast<std::size_t>(debtIndex) >= w.debts.size())
        return;
    // A copy, because the erase below destroys the entry while the closing message still needs its
    // name and amount.
    const Debts debt = w.debts[static_cast<std::size_t>(debtIndex)];
    if (w.currency < static_cast<float>(debt.debtAmount))
    {
        Toast::Show(
            Format(Culture::PtBR(), "Saldo insuficiente! Saldo: {0} < Conta: {1}", w.currency, debt.debtAmount));
        return;
    }
    ws.RemoveMoney(debt.debtAmount, false);
    w.debts.erase(w.debts.begin() + debtIndex);
    // Must follow the erase: later debts have moved down by one, so rows built earlier hold
    // outdated indices.
    ws.PopulateDebitsUI(false);
    if (Smartphone* phone = Smartphone::instance.get())
        phone->UpdateTotalDebts();
    Toast::Show(Format(Culture::PtBR(), "Pagou a Conta: {0}: R$: {1}", debt.debtorName.value_or(""), debt.debtAmount));
    if (FarmManager* farm = FarmManager::instance.get())
        farm->SaveTerrainData();
}

void DebitCard::PayTotalRent(int rentalIndex, WalletSettings& ws)
{
    Wallet& w = ws.Money();
    if (rentalIndex < 0 || static_cast<std::size_t>(rentalIndex) >= w.activeRentals.size())
        return;
    Rental rental = w.activeRentals[static_cast<std::size_t>(rentalIndex)];
    // The full term is charged at once: 150 a day for 4 days costs 600.
    const int cost = rental.dailyCost * rental.daysRent;
    if (w.currency < static_cast<float>(cost))
    {
        Toast::Show("Saldo insuficiente para pagar o aluguel!");
        return;
    }
    // The result is not checked, so a rental whose machine can no longer be found is still paid
    // and closed.
    RemoveVehicleOffWorld(rental.GUID.value_or(""), rental.itemCategory.value_or(""));
    w.currency -= static_cast<float>(cost);
    w.activeRentals.erase(w.activeRentals.begin() + rentalIndex);
    Toast::Show(Format(Culture::PtBR(), "Você pagou R$ {0} pelo aluguel de {1} ({2} dias).", cost,
                       rental.itemName.value_or(""), rental.daysRent));
    if (Smartphone* phone = Smartphone::instance.get())
    {
        phone->UpdateMoney();
        phone->UpdateTotalRents();
    }
    ws.PopulateRentalsUI();
    if (FarmManager* farm = FarmManager::instance.get())
        farm->SaveTerrainData();
}

// The first segment of the category decides which saved list and which lookup are used; any other
// kind returns false. The saved record and the world object are handled separately, and finding
// either one is enough for true.
bool DebitCard::RemoveVehicleOffWorld(const std::string& guid, const std::string& category)
{
    FarmManager* farm = FarmManager::instance.get();
    if (!farm || guid.empty())
        return false;
    const std::string kind = machines::FirstSegment(category);
    if (kind == "Vehicles")
    {
        // The record goes first, so it is erased even when no object exists in the world. That
        // mismatch is logged, and the call still reports success.
        const bool saved = machines::EraseRecord(farm->gameData.vehiclesLoad, guid);
        GameObject* g = machines::FindVehicle(*farm, guid);
        if (!g)
        {
            if (saved)
                Log::Warning("Veículo alugado sem objeto no mundo: " + guid);
            return saved;
        }
        machines::TakeOutOfWorld(*farm, *g);
        return true;
    }
    if (kind == "Implements")
    {
        const bool saved = machines::EraseRecord(farm->gameData.traillersLoad, guid);
        GameObject* g = machines::FindImplement(*farm, guid);
        if (!g)
        {
            if (saved)
                Log::Warning("Implemento alugado sem objeto no mundo: " + guid);
            return saved;
        }
        machines::TakeOutOfWorld(*farm, *g);
        return true;
    }
    return false;
}
