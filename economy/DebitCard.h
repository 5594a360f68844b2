#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class WalletSettings;

/// One row of the phone's wallet lists: a debt or a rental, with its pay button.
class DebitCard : public engine::Behaviour
{
    ENGINE_COMPONENT(DebitCard, engine::Behaviour)
  public:
    int debtIndex = 0; ///< the debt's index in the wallet when the row was built
    engine::Ref<engine::Text> debitLabel;
    engine::Ref<engine::Button> payDebitButton;

    static void Reflect(engine::TypeInfo<DebitCard>& type);

    /// Pays the row's debt at its base amount; refused with a toast when the balance is short.
    void PayDebit(WalletSettings& ws);
    /// Pays the whole rental and hands the machine back.
    void PayTotalRent(int rentalIndex, WalletSettings& ws);
    /// Takes a rented machine out of the world and out of the saved lists, found by GUID in every list;
    /// a farmer driving it gets out first. False when the GUID names nothing.
    static bool RemoveVehicleOffWorld(const std::string& guid, const std::string& category);
};
