#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/Wallet.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

class DebitCard;

/// The farmer's money: the balance, the instalments every purchase books, the day-priced rentals and the
/// Pix transfers that bring money in. It works on the saved player's wallet, which reaches the file only
/// through the full save. The phone's wallet screen lists what can be paid, one row per debt or rental.
class WalletSettings : public engine::Behaviour
{
    ENGINE_COMPONENT(WalletSettings, engine::Behaviour)
  public:
    static inline engine::Ref<WalletSettings> instance;
    static constexpr float kPixSeconds = 5.0f;

    std::shared_ptr<Wallet> wallet;
    engine::Ref<engine::RectTransform> debitsContent;
    engine::Ref<engine::RectTransform> rentalContent;
    engine::Ref<DebitCard> debitCard; ///< the row template, kept hidden
    engine::Ref<engine::GameObject> contentDebitsVisualizer;
    engine::Ref<engine::GameObject> contentRentsVisualizer;
    engine::Ref<engine::Button> showHideDebitsList;
    engine::Ref<engine::Button> showHideRentsList;

    static void Reflect(engine::TypeInfo<WalletSettings>& type);

    /// The only way money comes in; a green Pix toast says from whom.
    void AddMoney(int amount, const std::string& payer);
    /// Takes the amount when negativate is set or the balance covers it; false (and a toast) otherwise.
    bool RemoveMoney(int amount, bool negativate);
    /// Books a purchase as n instalments from this month on; nothing is paid now. Returns the message.
    std::string GenerateInstallments(const std::string& debtorName, int installments, int totalPrice);
    /// Books a rental of one day so far. Returns the message.
    std::string RentItem(const std::string& itemName, const std::string& category, int dailyCost,
                         const std::string& GUID);
    /// Midnight: due instalments count a day down, rentals a day up; no money moves.
    void ProcessDailyInstallmentsCharges();
    void ProcessDailyRentalCharges();
    void PopulateDebitsUI(bool hidePanel);
    void PopulateRentalsUI();

    /// The clock's month index now (0 without a clock).
    static int CurrentMonth();
    /// Listed and payable: not paid and its month has come.
    static bool IsDue(const Debts& debt, int currentMonth);
    float rate() { return Money().interestPercentDayli; }
    /// The wallet in use: the game state's when none was handed over yet (a new map), else a new one.
    Wallet& Money();

    /// The rows on screen now, in list order.
    std::vector<DebitCard*> debtRows() const;
    std::vector<DebitCard*> rentalRows() const;

    /// Row texts, as the lists show them.
    static std::string DebtRowText(const Debts& debt, float rate);
    static std::string RentalRowText(const Rental& rental);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void RefreshPhone() const;
    std::vector<engine::Ref<DebitCard>> Rebuild(engine::RectTransform* content);

    std::vector<engine::Ref<DebitCard>> debtRows_;
    std::vector<engine::Ref<DebitCard>> rentalRows_;
};
