/*
 * Builds the scene that economy tests share and gives them short ways to drive it. The constructor
 * creates the clock, vehicle registry, phone and wallet, joins them to plain boxes on a canvas,
 * and only then steps the game and waits for the first save. Tests then move the day, read the
 * debt rows and clear toasts through the helpers.
 */
#pragma once
// A farm scene with the clock, the wallet and its phone lists, and the vehicle registry.
#include <gtest/gtest.h>

#include "../core/CoreFakes.h"
#include "../ui/UiFixture.h"
#include "app/GameTypes.h"
#include "core/WeatherManager.h"
#include "economy/DebitCard.h"
#include "economy/Smartphone.h"
#include "economy/WalletSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "vehicles/VehiclesChanger.h"

// The scene is ready once the constructor ends, so a derived fixture can use every pointer from
// its own constructor body on.
class EconomyFixture : public UiFixture
{
  protected:
    // The harness comes from the base class, which is constructed first, so the farm can already
    // be built on it here.
    EconomyFixture() : farm(harness)
    {
        RegisterGameTypes();
        fakes::CountingGuids();
        engine::GameObject* world = engine::GameObject::Create("WorldManager");
        clock = world->AddComponent<WeatherManager>();
        // Stops the clock from running on with the frames, so waiting for a save or a toast does
        // not change the day.
        clock->timeMultiplier = 0.0f;
        // The registry sits on the farm manager's own object and gets the farm's player as its
        // character.
        registry = farm.manager->AddComponent<VehiclesChanger>();
        registry->characterObject = farm.player;

        engine::GameObject* canvas = MakeCanvas("Phone");
        engine::GameObject* labels = MakeBox("Labels", canvas, {0, 600, 600, 100}, false);
        phone = labels->AddComponent<Smartphone>();
        phone->moneyLabel = MakeBox("Money", labels, {0, 60, 300, 30}, false)->AddComponent<engine::Text>();
        phone->totalDebtsLabel = MakeBox("Debts", labels, {0, 30, 300, 30}, false)->AddComponent<engine::Text>();
        phone->totalRentsLabel = MakeBox("Rents", labels, {0, 0, 300, 30}, false)->AddComponent<engine::Text>();
        phone->clock = MakeBox("Clock", labels, {300, 60, 100, 30}, false)->AddComponent<engine::Text>();
        phone->HomeScreen = MakeBox("Home", canvas, {600, 600, 100, 100});

        engine::GameObject* wallet = engine::GameObject::Create("Wallet");
        ws = wallet->AddComponent<WalletSettings>();
        engine::GameObject* debtView = MakeBox("DebtView", canvas, {0, 0, 600, 580});
        engine::GameObject* rentView = MakeBox("RentView", canvas, {640, 0, 600, 580});
        // Both lists start hidden, so a test sees the effect of opening them.
        debtView->SetActive(false);
        rentView->SetActive(false);
        ws->contentDebitsVisualizer = debtView;
        ws->contentRentsVisualizer = rentView;
        ws->debitsContent =
            MakeBox("Content", debtView, {0, 0, 600, 580}, false)->GetComponent<engine::RectTransform>();
        ws->rentalContent =
            MakeBox("Content", rentView, {0, 0, 600, 580}, false)->GetComponent<engine::RectTransform>();
        engine::GameObject* row = MakeBox("Row", canvas, {0, 480, 600, 100}, false);
        auto* card = row->AddComponent<DebitCard>();
        card->debitLabel = MakeBox("Label", row, {0, 0, 500, 100}, false)->AddComponent<engine::Text>();
        engine::GameObject* pay = MakeBox("Pay", row, {500, 0, 100, 100});
        card->payDebitButton = pay->AddComponent<engine::Button>();
        // The wallet gets this one card, with its label and button already joined; the rows that
        // tests read come from debtRows().
        ws->debitCard = card;
        ws->showHideDebitsList = MakeBox("DebtsButton", canvas, {1200, 650, 60, 60})->AddComponent<engine::Button>();
        ws->showHideRentsList = MakeBox("RentsButton", canvas, {1200, 580, 60, 60})->AddComponent<engine::Button>();
        // The first step comes after all the fields are set, because components must not start
        // with missing labels, lists or buttons.
        harness.Step();
        // Leaving that save running would let it overlap with the first action of a test.
        fakes::StepUntilSaved(harness, *farm.farm); // a new map saves at once
    }

    // Dereferences without a check, so the wallet component must already hold its data.
    Wallet& wallet() { return *ws->wallet; }
    /// Runs the clock to the next midnight, one game minute at a time.
    void NextMidnight() { fakes::NextMidnight(harness, *clock); }
    /// Puts the clock at the start of a day, the month following from it.
    void SetDay(int day)
    {
        clock->currentDay = day;
        // A month has four days and a year twelve months: day 47 gives month 11, and day 48 gives
        // 48 / 4 % 12 = 0 again. A day below zero could give a negative month.
        clock->monthIndex = day / 4 % 12;
    }
    std::vector<std::string> DebtRowTexts() const
    {
        std::vector<std::string> out;
        // Texts keep the order of the rows, so tests can compare whole lists.
        for (DebitCard* row : ws->debtRows())
            out.push_back(row->debitLabel->text);
        return out;
    }
    /// Lets every toast on screen or queued run out, so the next action's toast shows at once.
    void ClearToasts()
    {
        harness.StepUntil([] { return engine::Toast::current().empty() && engine::Toast::pendingCount() == 0; });
    }

    // Declared before the pointers below, which are plain references into the scene: the fixture
    // does not delete what they point to.
    fakes::Farm farm;
    WeatherManager* clock = nullptr;
    VehiclesChanger* registry = nullptr;
    Smartphone* phone = nullptr;
    WalletSettings* ws = nullptr;
};
