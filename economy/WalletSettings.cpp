/*
 * Keeps the player's balance, debts and rentals in one shared Wallet and turns it into rows on the
 * phone. The charging, booking and listing methods reach that wallet through Money(), which finds
 * or creates it on first use. Booking and balance changes then tell the Smartphone, if there is
 * one, to redraw its figures. The two lists are rebuilt from nothing when shown: each row is a
 * copy of the debitCard template and carries the position of its debt or rental in the wallet's
 * vector, which its pay button hands back.
 */
#include "economy/WalletSettings.h"

#include <cstdlib>

#include "core/FarmManager.h"
#include "core/WeatherManager.h"
#include "economy/DebitCard.h"
#include "economy/ListLayout.h"
#include "economy/Money.h"
#include "economy/Smartphone.h"
#include "engine/content/Resources.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scene.h"
#include "engine/text/Format.h"
#include "engine/ui/Toast.h"

using namespace engine;

namespace
{
/// Rows stack down from where the template stands.
void Place(GameObject& copy, const GameObject& tmpl, int index)
{
    // A copy or template without a RectTransform is left where it is. The index counts rows
    // already shown, not wallet entries, so skipped entries leave no gap.
    auto* rt = copy.GetComponent<RectTransform>();
    auto* tmplRt = tmpl.GetComponent<RectTransform>();
    if (rt && tmplRt)
        PlaceInGrid(*rt, *tmplRt, index, 1, 6.0f);
}
} // namespace

void WalletSettings::Reflect(TypeInfo<WalletSettings>& type)
{
    type.Field("wallet", &WalletSettings::wallet)
        .Field("debitsContent", &WalletSettings::debitsContent)
        .Field("rentalContent", &WalletSettings::rentalContent)
        .Field("debitCard", &WalletSettings::debitCard)
        .Field("contentDebitsVisualizer", &WalletSettings::contentDebitsVisualizer)
        .Field("contentRentsVisualizer", &WalletSettings::contentRentsVisualizer)
        .Field("showHideDebitsList", &WalletSettings::showHideDebitsList)
        .Field("showHideRentsList", &WalletSettings::showHideRentsList)
        .Method("PopulateDebitsUI", &WalletSettings::PopulateDebitsUI)
        .Method("PopulateRentalsUI", &WalletSettings::PopulateRentalsUI);
}

void WalletSettings::Awake()
{
    // The latest component to wake becomes the shared instance. FarmManager gets its pointer here
    // only if it already exists at this moment.
    instance = this;
    if (FarmManager* farm = FarmManager::instance.get())
        farm->walletSettings = this;
}

void WalletSettings::Start()
{
    // The listeners hold a Ref, not a bare this, and test it on each click: a button may outlive
    // this component, and its click then does nothing.
    Ref<WalletSettings> self(this);
    if (Button* b = showHideDebitsList.get())
        b->onClick.AddListener(
            [self](const Variant&)
            {
                // With true the button works as a toggle, while the rentals button below has no
                // closing half: its click shows the list and rebuilds it.
                if (WalletSettings* ws = self.get())
                    ws->PopulateDebitsUI(true);
            });
    if (Button* b = showHideRentsList.get())
        b->onClick.AddListener(
            [self](const Variant&)
            {
                if (WalletSettings* ws = self.get())
                    ws->PopulateRentalsUI();
            });
}

void WalletSettings::OnDestroy()
{
    // Cleared only when it still points here, so destroying an older component does not drop a
    // newer one that has taken its place.
    if (instance.get() == this)
        instance = nullptr;
}

Wallet& WalletSettings::Money()
{
    // Once set, the pointer is kept and the game state is not asked again. Code that swaps
    // playerData for another must also hand over the new wallet, or money goes on moving in the
    // old one.
    if (wallet)
        return *wallet;
    FarmManager* farm = FarmManager::instance.get();
    std::shared_ptr<PlayerData> player = farm ? farm->gameData.playerData : nullptr;
    if (player && player->wallet)
        wallet = player->wallet;
    else
    {
        // The new wallet is stored in the player data too, so both sides share one object. Without
        // a player it lives in this component alone.
        wallet = std::make_shared<Wallet>();
        if (player)
            player->wallet = wallet;
    }
    return *wallet;
}

void WalletSettings::RefreshPhone() const
{
    if (Smartphone* phone = Smartphone::instance.get())
    {
        phone->UpdateMoney();
        phone->UpdateTotalDebts();
        phone->UpdateTotalRents();
    }
}

int WalletSettings::CurrentMonth()
{
    // Falling back to 0 means that, with no clock, debts booked for month 0 or earlier count as
    // due and later ones do not.
    WeatherManager* clock = WeatherManager::Instance.get();
    return clock ? clock->monthIndex : 0;
}

// The comparison is "up to", so unpaid months stay listed: in month 5 a debt of month 3 is due,
// one of month 6 is not. A month made negative by the year change is due as well.
bool WalletSettings::IsDue(const Debts& debt, int currentMonth) { return !debt.isPaid && debt.month <= currentMonth; }

void WalletSettings::AddMoney(int amount, const std::string& payer)
{
    Money().currency += static_cast<float>(amount);
    if (Smartphone* phone = Smartphone::instance.get())
        phone->UpdateMoney();
    Toast::Show("<color=green>Você recebeu um Pix de <i>" + money::Currency(static_cast<float>(amount)) + "</i> de " +
                    payer + ".</color>",
                kPixSeconds);
}

bool WalletSettings::RemoveMoney(int amount, bool negativate)
{
    // A balance equal to the amount is enough: 100 minus 100 leaves 0 and returns true. Taking 101
    // from 100 returns false and leaves the wallet untouched, unless negativate is set, which
    // leaves -1. Callers must look at the result before handing over goods.
    Wallet& w = Money();
    if (!negativate && w.currency < static_cast<float>(amount))
    {
        Toast::Show("Saldo Insuficiente!");
        return false;
    }
    w.currency -= static_cast<float>(amount);
    if (Smartphone* phone = Smartphone::instance.get())
        phone->UpdateMoney();
    return true;
}

std::string WalletSettings::GenerateInstallments(const std::string& debtorName, int installments, int totalPrice)
{
    Wallet& w = Money();
    // Zero or a negative count becomes a single instalment, which also keeps the division into
    // instalments away from zero.
    const int n = installments > 0 ? installments : 1;
    const int month = CurrentMonth();
    // Rounded once, before the loop, so the entries all carry the same whole amount and the
    // returned message quotes that same figure.
    const int each = money::RoundHalfEven(money::Instalment(w.interestPercentDayli, static_cast<float>(totalPrice), n));
    for (int i = 0; i < n; ++i)
    {
        Debts d;
        d.debtorName = debtorName;
        d.daysToPay = 4;
        // Months are not wrapped here: three instalments booked in month 10 get 10, 11 and 12. The
        // year change in ProcessDailyInstallmentsCharges brings the 12 back to 0.
        d.month = month + i;
        d.debtAmount = each;
        d.installments = n;
        w.debts.push_back(std::move(d));
    }
    // Comes after the entries are stored, so that the phone's totals include them.
    RefreshPhone();
    return Format(Culture::PtBR(), "Compra efetuada no valor de R$ {0} em {1}x de R$ {2} no nome de {3}.", totalPrice,
                  n, each, debtorName);
}

std::string WalletSettings::RentItem(const std::string& itemName, const std::string& category, int dailyCost,
                                     const std::string& GUID)
{
    Rental r;
    r.itemName = itemName;
    r.itemCategory = category;
    r.dailyCost = dailyCost;
    // The day of hire counts at once: at 30 a day the row shows 30 right away, and 90 after two
    // midnights.
    r.daysRent = 1;
    r.isActive = true;
    r.GUID = GUID;
    Money().activeRentals.push_back(std::move(r));
    RefreshPhone();
    return Format(Culture::PtBR(),
                  "Você alugou {0} por R$ {1}/dia. Lembre-se de devolver para evitar acúmulo de valor.", itemName,
                  dailyCost);
}

void WalletSettings::ProcessDailyInstallmentsCharges()
{
    Wallet& w = Money();
    // The clock calls this before it moves to the new day's month: the month compared is the one that ended.
    const int month = CurrentMonth();
    for (std::size_t i = 0; i < w.debts.size(); ++i)
    {
        Debts& d = w.debts[i];
        if (!d.isPaid && (i == 0 || d.month <= month))
            d.daysToPay -= 1;
    }
    // A new year starts over at month 0. Stored months count from the year they were booked in, so they
    // move back a year with it: what was due stays due, and instalments booked past month 11 come due in
    // their month of the new year.
    WeatherManager* clock = WeatherManager::Instance.get();
    // Runs after the countdown above, which still needs the old year's month numbers. With twelve
    // months, an unpaid debt of month 11 becomes -1 and one of month 13 becomes 1. Paid debts can
    // keep their month, since IsDue rejects them first.
    if (clock && clock->currentDay == 0)
        for (Debts& d : w.debts)
            if (!d.isPaid)
                d.month -= money::kMonthsPerYear;
}

void WalletSettings::ProcessDailyRentalCharges()
{
    for (Rental& r : Money().activeRentals)
        r.daysRent += 1;
}

std::string WalletSettings::DebtRowText(const Debts& debt, float rate)
{
    // The count can fall below zero once the term has run out, hence the absolute value: 4 and -3
    // take the plural, while 1, 0 and -1 take the singular.
    const char* days = std::abs(debt.daysToPay) > 1 ? "dias" : "dia";
    return "Descrição: " + debt.debtorName.value_or("") + "\r\n" +
           Format(Culture::PtBR(), "Valor: R$ {0}\r\n", money::AmountDue(debt, rate)) +
           Format(Culture::PtBR(), "Vencimento: {0} {1}\r\n----------------", debt.daysToPay, days);
}

std::string WalletSettings::RentalRowText(const Rental& rental)
{
    return "ALUGUEL: " + rental.itemName.value_or("") + "\n" +
           Format(Culture::PtBR(), "Dias usados: {0}\n", rental.daysRent) +
           Format(Culture::PtBR(), "Custo total: R$ {0}\n----------------", rental.dailyCost * rental.daysRent);
}

std::vector<Ref<DebitCard>> WalletSettings::Rebuild(RectTransform* content)
{
    // Prepares a list for refilling and returns an empty vector; assigning it drops the caller's
    // references to the old rows. With no content nothing is touched, and with no template the old
    // rows are still cleared.
    GameObject* tmpl = debitCard ? debitCard->gameObject() : nullptr;
    if (!content)
        return {};
    ClearRows(*content->transform(), tmpl);
    if (!tmpl)
        Log::Warning("WalletSettings on '" + gameObject()->name() + "': no row template; the list stays empty");
    else
        tmpl->SetActive(false);
    return {};
}

void WalletSettings::PopulateDebitsUI(bool hidePanel)
{
    // With hidePanel true the panel flips first, and rows are built only if it ends up open. With
    // false an open list is refreshed in place and a closed one stays closed. When there is no
    // panel object the rows are built regardless.
    GameObject* view = contentDebitsVisualizer.get();
    if (hidePanel && view)
        view->SetActive(!view->activeSelf());
    if (!view || view->activeSelf())
    {
        debtRows_ = Rebuild(debitsContent.get());
        GameObject* tmpl = debitCard ? debitCard->gameObject() : nullptr;
        const Wallet& w = Money();
        const int month = CurrentMonth();
        Ref<WalletSettings> self(this);
        for (std::size_t i = 0; tmpl && debitsContent && i < w.debts.size(); ++i)
        {
            if (!IsDue(w.debts[i], month))
                continue;
            GameObject* copy = Instantiate(tmpl, debitsContent->transform());
            Place(*copy, *tmpl, static_cast<int>(debtRows_.size()));
            auto* row = copy->GetComponent<DebitCard>();
            // This is the position in w.debts, not the row number: if debt 1 is not due, debt 2
            // sits in the second row yet keeps index 2. Removing or reordering debts therefore
            // calls for a rebuild of the list.
            row->debtIndex = static_cast<int>(i);
            if (Text* label = row->debitLabel.get())
                label->text = DebtRowText(w.debts[i], w.interestPercentDayli);
            Ref<DebitCard> card(row);
            if (Button* pay = row->payDebitButton.get())
            {
                // Drops whatever listeners the copy brought along, so this row's button runs just
                // the handler added next.
                pay->onClick.RemoveAllListeners();
                pay->onClick.AddListener(
                    [self, card](const Variant&)
                    {
                        if (WalletSettings* ws = self.get(); ws && card)
                            card->PayDebit(*ws);
                    });
            }
            // The template is hidden, so the copy is shown explicitly, once its text and button
            // are ready.
            copy->SetActive(true);
            debtRows_.push_back(card);
        }
    }
    // Reached even when the list has just been closed, so the figures on the phone are renewed
    // either way.
    if (Smartphone* phone = Smartphone::instance.get())
    {
        phone->UpdateMoney();
        phone->UpdateTotalDebts();
    }
}

void WalletSettings::PopulateRentalsUI()
{
    if (GameObject* view = contentRentsVisualizer.get())
        view->SetActive(true);
    rentalRows_ = Rebuild(rentalContent.get());
    GameObject* tmpl = debitCard ? debitCard->gameObject() : nullptr;
    const Wallet& w = Money();
    Ref<WalletSettings> self(this);
    for (std::size_t k = 0; tmpl && rentalContent && k < w.activeRentals.size(); ++k)
    {
        if (!w.activeRentals[k].isActive)
            continue;
        GameObject* copy = Instantiate(tmpl, rentalContent->transform());
        Place(*copy, *tmpl, static_cast<int>(rentalRows_.size()));
        auto* row = copy->GetComponent<DebitCard>();
        row->debtIndex = static_cast<int>(k);
        if (Text* label = row->debitLabel.get())
            label->text = RentalRowText(w.activeRentals[k]);
        Ref<DebitCard> card(row);
        // Captured by value, so the handler keeps the rental's position in activeRentals. Inactive
        // rentals are skipped but still count in that position.
        const int index = static_cast<int>(k);
        if (Button* pay = row->payDebitButton.get())
        {
            pay->onClick.RemoveAllListeners();
            pay->onClick.AddListener(
                [self, card, index](const Variant&)
                {
                    if (WalletSettings* ws = self.get(); ws && card)
                        card->PayTotalRent(index, *ws);
                });
        }
        copy->SetActive(true);
        rentalRows_.push_back(card);
    }
    if (Smartphone* phone = Smartphone::instance.get())
    {
        phone->UpdateMoney();
        phone->UpdateTotalRents();
    }
}

namespace
{
// Turns the stored references into plain pointers, leaving out rows that are gone or already
// marked for destruction. The pointers are for immediate use: the next rebuild may destroy the
// rows behind them.
std::vector<DebitCard*> Live(const std::vector<Ref<DebitCard>>& rows)
{
    std::vector<DebitCard*> out;
    for (const Ref<DebitCard>& r : rows)
        if (DebitCard* c = r.get(); c && !c->gameObject()->destroyPending())
            out.push_back(c);
    return out;
}
} // namespace

std::vector<DebitCard*> WalletSettings::debtRows() const { return Live(debtRows_); }
std::vector<DebitCard*> WalletSettings::rentalRows() const { return Live(rentalRows_); }
