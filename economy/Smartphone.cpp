/*
 * Fills the phone's labels from the wallet and the game clock, and switches its screens by name.
 * Awake publishes instance, through which code such as ResalePoint opens and closes the phone.
 * OpenSmartphoneScreen and CloseSmartphoneScreen switch the home screen, while OpenScreen picks
 * among the others. The labels keep the text of their last update, so the Update methods have to
 * be called again after the wallet changes.
 */
#include "economy/Smartphone.h"

#include <cmath>

#include "core/SaveHooks.h"
#include "core/WeatherManager.h"
#include "economy/Money.h"
#include "economy/WalletSettings.h"
#include "engine/text/Format.h"

using namespace engine;

void Smartphone::Reflect(TypeInfo<Smartphone>& type)
{
    type.Field("clock", &Smartphone::clock)
        .Field("moneyLabel", &Smartphone::moneyLabel)
        .Field("totalDebtsLabel", &Smartphone::totalDebtsLabel)
        .Field("totalRentsLabel", &Smartphone::totalRentsLabel)
        .Field("implementsRowCropLabel", &Smartphone::implementsRowCropLabel)
        .Field("vehiclesMirrorsLabel", &Smartphone::vehiclesMirrorsLabel)
        .Field("walletSettings", &Smartphone::walletSettings)
        .Field("HomeScreen", &Smartphone::HomeScreen)
        .Field("SettingsScreen", &Smartphone::SettingsScreen)
        .Field("GPSScreen", &Smartphone::GPSScreen)
        .Field("StoreScreen", &Smartphone::StoreScreen)
        .Field("WeatherScreen", &Smartphone::WeatherScreen)
        .Field("SaveGameScreen", &Smartphone::SaveGameScreen)
        .Field("WalletScreen", &Smartphone::WalletScreen)
        .Field("WalletDebitsContentRoot", &Smartphone::WalletDebitsContentRoot)
        .Field("ResaleScreen", &Smartphone::ResaleScreen)
        .Field("ExitGameScreen", &Smartphone::ExitGameScreen)
        .Field("MissionScreen", &Smartphone::MissionScreen)
        .Field("AnimalsScreen", &Smartphone::AnimalsScreen)
        .Method("UpdateMoney", &Smartphone::UpdateMoney)
        .Method("UpdateTotalDebts", &Smartphone::UpdateTotalDebts)
        .Method("UpdateTotalRents", &Smartphone::UpdateTotalRents)
        .Method("OpenSmartphoneScreen", &Smartphone::OpenSmartphoneScreen)
        .Method("CloseSmartphoneScreen", &Smartphone::CloseSmartphoneScreen)
        .Method("OpenScreen", &Smartphone::OpenScreen);
}

void Smartphone::Awake() { instance = this; }

void Smartphone::Start()
{
    UpdateMoney();
    UpdateTotalDebts();
    UpdateTotalRents();
}

void Smartphone::OnDestroy()
{
    // Another phone may have taken over instance in its own Awake; only the current holder clears
    // it.
    if (instance.get() == this)
        instance = nullptr;
}

WalletSettings* Smartphone::WalletComponent() const
{
    // The component assigned to this phone wins; the global wallet is the fallback.
    if (WalletSettings* ws = walletSettings.get())
        return ws;
    return WalletSettings::instance.get();
}

void Smartphone::UpdateMoney()
{
    WalletSettings* ws = WalletComponent();
    Text* label = moneyLabel.get();
    if (!label || !ws)
        return;
    label->text = "Saldo: R$" + Format(Culture::PtBR(), "{0:F0}", ws->Money().currency);
}

void Smartphone::UpdateTotalDebts()
{
    if (Text* label = totalDebtsLabel.get())
        label->text = "Dívidas: R$" + std::to_string(GetTotalDebts());
}

void Smartphone::UpdateTotalRents()
{
    if (Text* label = totalRentsLabel.get())
        label->text = "Aluguéis: R$" + std::to_string(GetTotalRents());
}

int Smartphone::GetTotalDebts() const
{
    WalletSettings* ws = WalletComponent();
    // Without a wallet the total is 0, so the label still gets a valid text.
    if (!ws)
        return 0;
    const Wallet& w = ws->Money();
    const int month = WalletSettings::CurrentMonth();
    int total = 0;
    // Counts unpaid debts of the current month and overdue ones of any month. In month 5, a debt
    // of month 4 counts at daysToPay -1 but not at 3. The sum includes interest: 350 at 0.01, two
    // days late, adds 358.
    for (const Debts& d : w.debts)
        if (!d.isPaid && (d.month == month || d.daysToPay < 0))
            total += money::AmountDue(d, w.interestPercentDayli);
    return total;
}

int Smartphone::GetTotalRents() const
{
    WalletSettings* ws = WalletComponent();
    if (!ws)
        return 0;
    int total = 0;
    // Each rental adds its whole term, not one day: 120 a day for 5 days adds 600.
    for (const Rental& r : ws->Money().activeRentals)
        total += r.dailyCost * r.daysRent;
    return total;
}

std::string Smartphone::ClockText(int hour, int minutes)
{
    // Both parts are padded to two digits, so 7 and 5 give "07:05".
    return Format(Culture::Invariant(), "{0:D2}:{1:D2}", hour, minutes);
}

void Smartphone::OpenSmartphoneScreen()
{
    if (GameObject* home = HomeScreen.get())
        home->SetActive(true);
    // Written only on opening, so the clock shows the time at which the phone was opened.
    if (Text* label = clock.get())
        if (WeatherManager* c = WeatherManager::Instance.get())
            label->text = ClockText(c->hour, c->minutes);
}

void Smartphone::CloseSmartphoneScreen()
{
    if (GameObject* home = HomeScreen.get())
        home->SetActive(false);
    // Screens outside the home screen's tree close with it.
    for (Ref<GameObject>* own : {&MissionScreen, &AnimalsScreen})
        if (GameObject* g = own->get())
            g->SetActive(false);
}

void Smartphone::OpenScreen(const std::string& screen)
{
    // The home screen holds the others; it stays as it is.
    const std::pair<const char*, Ref<GameObject>*> screens[] = {
        {"SettingsScreen", &SettingsScreen}, {"GPSScreen", &GPSScreen},           {"StoreScreen", &StoreScreen},
        {"WeatherScreen", &WeatherScreen},   {"SaveGameScreen", &SaveGameScreen}, {"WalletScreen", &WalletScreen},
        {"ResaleScreen", &ResaleScreen},     {"ExitGameScreen", &ExitGameScreen}, {"MissionScreen", &MissionScreen},
        {"AnimalsScreen", &AnimalsScreen}};
    // Every listed screen is set, the match on and the rest off. An empty or unknown name
    // therefore closes them all, and so does "HomeScreen", which is not in the table.
    for (const auto& [name, ref] : screens)
        if (GameObject* g = ref->get())
            g->SetActive(screen == name);
}
