#include "economy/DebitCard.h"

#include <algorithm>
#include <cctype>

#include "core/FarmManager.h"
#include "economy/Smartphone.h"
#include "economy/WalletSettings.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scene.h"
#include "engine/text/Format.h"
#include "engine/ui/Toast.h"
#include "implements/HitchModule.h"
#include "vehicles/ISellable.h"
#include "vehicles/VehiclesChanger.h"

using namespace engine;

namespace
{
bool SameGuid(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::string FirstSegment(const std::string& category)
{
    std::size_t start = 0;
    while (start < category.size())
    {
        std::size_t end = category.find('/', start);
        if (end == std::string::npos)
            end = category.size();
        if (end > start)
            return category.substr(start, end - start);
        start = end + 1;
    }
    return {};
}

/// The live object of that GUID in a list of handles; the list's order says nothing.
GameObject* FindByGuid(const std::vector<Ref<GameObject>>& live, const std::string& guid)
{
    for (const Ref<GameObject>& r : live)
        if (GameObject* g = r.get(); g && !g->destroyPending())
            if (auto* s = g->GetComponent<ISellable>(); s && SameGuid(s->Guid(), guid))
                return g;
    return nullptr;
}

template <class Load> bool EraseRecord(std::vector<Load>& records, const std::string& guid)
{
    auto it =
        std::find_if(records.begin(), records.end(), [&](const Load& r) { return r.Guid && SameGuid(*r.Guid, guid); });
    if (it == records.end())
        return false;
    records.erase(it);
    return true;
}

void EraseHandle(std::vector<Ref<GameObject>>& live, GameObject* g)
{
    live.erase(std::remove_if(live.begin(), live.end(), [&](const Ref<GameObject>& r) { return r.get() == g; }),
               live.end());
}
} // namespace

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
    const Debts debt = w.debts[static_cast<std::size_t>(debtIndex)];
    if (w.currency < static_cast<float>(debt.debtAmount))
    {
        Toast::Show(
            Format(Culture::PtBR(), "Saldo insuficiente! Saldo: {0} < Conta: {1}", w.currency, debt.debtAmount));
        return;
    }
    ws.RemoveMoney(debt.debtAmount, false);
    w.debts.erase(w.debts.begin() + debtIndex);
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
    const int cost = rental.dailyCost * rental.daysRent;
    if (w.currency < static_cast<float>(cost))
    {
        Toast::Show("Saldo insuficiente para pagar o aluguel!");
        return;
    }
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

bool DebitCard::RemoveVehicleOffWorld(const std::string& guid, const std::string& category)
{
    FarmManager* farm = FarmManager::instance.get();
    if (!farm || guid.empty())
        return false;
    const std::string kind = FirstSegment(category);
    VehiclesChanger* registry = VehiclesChanger::Instance.get();
    if (kind == "Vehicles")
    {
        const bool saved = EraseRecord(farm->gameData.vehiclesLoad, guid);
        GameObject* g = FindByGuid(farm->vehicles, guid);
        if (!g && registry)
            for (const Ref<VehicleStats>& v : registry->vehicles)
                if (VehicleStats* s = v.get(); s && SameGuid(s->guid, guid))
                    g = s->gameObject();
        if (!g)
        {
            if (saved)
                Log::Warning("Veículo alugado sem objeto no mundo: " + guid);
            return saved;
        }
        auto* stats = g->GetComponent<VehicleStats>();
        // The farmer sits inside the vehicle's object while he drives it: out first, or he goes with it.
        if (registry && registry->playerInsideVehicle && stats && registry->_nearestVehicle.get() == stats)
            registry->ExitVehicle();
        HitchModule::DetachMachine(*g);
        if (registry && stats)
            registry->UnregisterVehicle(stats);
        EraseHandle(farm->vehicles, g);
        engine::Destroy(g);
        return true;
    }
    if (kind == "Implements")
    {
        const bool saved = EraseRecord(farm->gameData.traillersLoad, guid);
        GameObject* g = FindByGuid(farm->trailerImplementStats, guid);
        if (!g)
        {
            if (saved)
                Log::Warning("Implemento alugado sem objeto no mundo: " + guid);
            return saved;
        }
        HitchModule::DetachMachine(*g);
        EraseHandle(farm->trailerImplementStats, g);
        engine::Destroy(g);
        return true;
    }
    return false;
}
