#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "../support/MapSession.h"
#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "core/WeatherManager.h"
#include "economy/DebitCard.h"
#include "economy/ParkStore.h"
#include "economy/Smartphone.h"
#include "economy/StoreCard.h"
#include "economy/StoreItemInfoManager.h"
#include "economy/StoreManager.h"
#include "economy/WalletSettings.h"
#include "engine/text/Random.h"
#include "engine/ui/Toast.h"
#include "vehicles/SimpleVehicleController.h"
#include "vehicles/VehiclesChanger.h"

using namespace engine;

namespace
{
GameObject* Find(const char* path) { return MapSession::Find(path); }

// A farmer's visit to the dealer on the default map, through the keyboard and the mouse only: he walks in,
// buys a second four-wheel-drive tractor on 12 instalments, finds it on the first parking slot and drives it
// out; two game days later (the phone's weather screen moves the clock on) the phone lists the instalment
// with its days to pay, and paying it lowers the balance. The input is recorded; with LAVOURA_REPLAY_OUT set
// the recording is copied there (the replay the app tests play twice).
TEST(DealerDayTest, BuysATractorOnInstalmentsDrivesItOutAndPaysTheFirstOneFromThePhone)
{
    RegisterGameTypes();
    engine::testing::Harness h;
    MapSession s(h);
    const std::string recording = h.dataDir() + "/dealer_day.jsonl";
    ASSERT_TRUE(s.OpenRecorded(recording, 11));
    ASSERT_TRUE(s.Until([] { return FarmManager::instance && !FarmManager::instance->isSaving; }, 10));
    WalletSettings* ws = WalletSettings::instance.get();
    ASSERT_NE(ws, nullptr);
    const float balance = ws->Money().currency;

    // Across the road, between the trees and round to the front of the dealer's counter: the store opens.
    for (Vector3 p : {Vector3{-18, 0, -5}, Vector3{-30, 0, -6}, Vector3{-44, 0, -24}, Vector3{-52, 0, -21.5f}})
        ASSERT_TRUE(s.WalkTo(p)) << p.x << " " << p.z;
    StoreManager* store = StoreManager::Instance.get();
    ASSERT_TRUE(s.Until([&] { return store->panelStore->activeSelf(); }, 2)) << "the dealer's screen opens";
    StoreCard* card = nullptr;
    for (StoreCard* c : store->cards())
        if (c->storeItem->itemName == "Trator_4x4")
            card = c;
    ASSERT_NE(card, nullptr);
    StoreItemInfoManager* info = StoreItemInfoManager::Instance.get();
    s.Click(card->gameObject());
    ASSERT_EQ(info->storeItem->itemName, "Trator_4x4");
    s.Click(info->bntGoToCart->gameObject());
    s.Click(Find("/StoreUI/PanelStore/Installments/Buttons/Parcela 4"));
    ASSERT_EQ(info->currentInstallments, 12);
    const std::size_t vehicles = VehiclesChanger::Instance->vehicles.size();
    s.Click(info->bntFinalizeBuy->gameObject());

    std::vector<Debts>& debts = ws->Money().debts;
    ASSERT_EQ(Toast::current().substr(0, 16), "Compra efetuada ") << Toast::current();
    ASSERT_EQ(debts.size(), 12u);
    EXPECT_EQ(debts[0].debtorName, "Concessionária");
    const int instalment = debts[0].debtAmount;
    EXPECT_EQ(instalment, 28432) << "R(0.01 × 320000 × 1.01^12 / (1.01^12 − 1)) in float";
    ASSERT_EQ(VehiclesChanger::Instance->vehicles.size(), vehicles + 1);
    VehicleStats* bought = VehiclesChanger::Instance->vehicles.back().get();
    EXPECT_EQ(bought->prefabName, "Trator_4x4");
    auto* slot = Find("/Lojas/Concessionária/Vaga 1")->GetComponent<ParkStore>();
    Vector3 parked = slot->transform()->position();
    EXPECT_NEAR(bought->transform()->position().x, parked.x, 0.01f);
    EXPECT_NEAR(bought->transform()->position().y, parked.y + 2.0f, 0.01f);
    ASSERT_TRUE(s.Until([&] { return !FarmManager::instance->isSaving; }, 10)) << "the purchase saves at once";

    // Out of the shop, to the new tractor's door once it has settled on its slot.
    ASSERT_TRUE(s.WalkTo({-52, 0, -24}));
    EXPECT_FALSE(store->panelStore->activeSelf()) << "leaving the counter closes the store";
    s.Wait(1.0f);
    EXPECT_TRUE(slot->Taken());
    ASSERT_TRUE(s.GetIn(*bought));
    s.Wait(1.2f);
    const Vector3 start = bought->transform()->position();
    s.input().InjectKey(KeyCode::W, true);
    ASSERT_TRUE(s.Until([&] { return Vector3::Distance(bought->transform()->position(), start) >= 12.0f; }, 30));
    ASSERT_TRUE(s.StopAndGetOut(*bought));
    EXPECT_FALSE(slot->Taken()) << "the slot is free once the tractor has left it";

    // Two game days on the phone's weather screen, then the wallet's debt list.
    WeatherManager* clock = WeatherManager::Instance.get();
    Smartphone* phone = Smartphone::instance.get();
    s.Click(Find("/PhoneUI/PhoneButton"));
    ASSERT_TRUE(phone->HomeScreen->activeSelf());
    s.Click(Find("/PhoneUI/Phone/WeatherApp"));
    const int firstDay = clock->currentDay;
    for (int i = 0; i < 8; ++i)
    {
        const int hours = clock->currentDay * 24 + clock->hour;
        s.Click(Find("/PhoneUI/Phone/WeatherScreen/Advance"));
        ASSERT_TRUE(s.Until([&] { return clock->currentDay * 24 + clock->hour == hours + 6; }, 30));
        s.Wait(0.2f);
    }
    EXPECT_EQ(clock->currentDay, firstDay + 2);
    s.Click(Find("/PhoneUI/Phone/WeatherScreen/Back"));
    s.Click(Find("/PhoneUI/Phone/WalletApp"));
    s.Click(ws->showHideDebitsList->gameObject());
    ASSERT_EQ(ws->debtRows().size(), 1u) << "this month's instalment only";
    EXPECT_EQ(ws->debtRows()[0]->debitLabel->text,
              "Descrição: Concessionária\r\nValor: R$ 28432\r\nVencimento: 2 dias\r\n----------------");
    EXPECT_EQ(phone->totalDebtsLabel->text, "Dívidas: R$28432");
    s.Click(ws->debtRows()[0]->payDebitButton->gameObject());
    EXPECT_FLOAT_EQ(ws->Money().currency, balance - static_cast<float>(instalment));
    EXPECT_EQ(debts.size(), 11u);
    EXPECT_EQ(phone->moneyLabel->text, "Saldo: R$" + std::to_string(static_cast<int>(balance) - instalment));
    ASSERT_TRUE(s.Until([&] { return !FarmManager::instance->isSaving; }, 10));
    s.Click(Find("/PhoneUI/Phone/Close"));
    s.Wait(0.5f);

    s.input().StopRecording();
    std::printf("dealer day: %d frames\n", s.frames());
    if (const char* outFile = std::getenv("LAVOURA_REPLAY_OUT"))
        std::filesystem::copy_file(recording, outFile, std::filesystem::copy_options::overwrite_existing);
}
} // namespace
