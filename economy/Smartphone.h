#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

class WalletSettings;

/// The in-game phone: the home screen with the clock and the buttons to the other screens (wired in the
/// scene), and the three money labels kept current: balance, debts due and rentals.
class Smartphone : public engine::Behaviour
{
    ENGINE_COMPONENT(Smartphone, engine::Behaviour)
  public:
    static inline engine::Ref<Smartphone> instance;

    engine::Ref<engine::Text> clock;
    engine::Ref<engine::Text> moneyLabel;
    engine::Ref<engine::Text> totalDebtsLabel;
    engine::Ref<engine::Text> totalRentsLabel;
    engine::Ref<engine::Text> implementsRowCropLabel;
    engine::Ref<engine::Text> vehiclesMirrorsLabel;
    engine::Ref<WalletSettings> walletSettings;

    engine::Ref<engine::GameObject> HomeScreen;
    engine::Ref<engine::GameObject> SettingsScreen;
    engine::Ref<engine::GameObject> GPSScreen;
    engine::Ref<engine::GameObject> StoreScreen;
    engine::Ref<engine::GameObject> WeatherScreen;
    engine::Ref<engine::GameObject> SaveGameScreen;
    engine::Ref<engine::GameObject> WalletScreen;
    engine::Ref<engine::GameObject> WalletDebitsContentRoot;
    engine::Ref<engine::GameObject> ResaleScreen;
    engine::Ref<engine::GameObject> ExitGameScreen;
    /// The mission board and the livestock list: screens on canvases of their own over the phone.
    engine::Ref<engine::GameObject> MissionScreen;
    engine::Ref<engine::GameObject> AnimalsScreen;

    static void Reflect(engine::TypeInfo<Smartphone>& type);

    void UpdateMoney();
    void UpdateTotalDebts();
    void UpdateTotalRents();
    /// Debts due this month or overdue, with their overdue interest.
    int GetTotalDebts() const;
    int GetTotalRents() const;
    void OpenSmartphoneScreen();
    void CloseSmartphoneScreen();
    /// Shows one screen of the phone over the home screen, by the name of its field, and hides the others;
    /// an empty name goes back to the home screen.
    void OpenScreen(const std::string& screen);

    static std::string ClockText(int hour, int minutes);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    WalletSettings* WalletComponent() const;
};
