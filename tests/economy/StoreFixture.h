/*
 * Builds a complete store in code on top of the economy farm, so that store tests can start from a
 * wired screen and a shop with goods and free slots. The constructor adds catalogue templates
 * first, then the user interface, then the shop, and takes one step only after the references
 * between them are set. The panels start closed, so a test has to open them the way the game does.
 * Derived tests reach the parts through the protected pointers, which are plain observers of
 * objects in the scene.
 */
#pragma once
// The economy farm plus one shop: its store screen, detail panel with instalment buttons, and parking slots.
#include "EconomyFixture.h"
#include "economy/ParkStore.h"
#include "economy/StoreCard.h"
#include "economy/StoreItemInfoManager.h"
#include "economy/StoreManager.h"
#include "economy/StorePoint.h"
#include "engine/physics/BoxCollider.h"

class StoreFixture : public EconomyFixture
{
  protected:
    // The button count can be varied by a test. Twelve is as many as fit the column: they are 45
    // apart from y = 520, so the twelfth sits at 25, and a thirteenth would fall below its
    // container.
    explicit StoreFixture(int installmentButtons = 12)
    {
        // A tractor with a vehicle record, and a price worth instalments.
        auto& cats = farm.farm->packingPrefabsGame->prefabTypeCategorizeds;
        // The first category is indexed and not created here, so the base fixture must already
        // have supplied it.
        cats[0].Prefabs.push_back({fakes::MakeTemplate("Trator", "VehicleStats"), 200000});
        cats[0].Prefabs.push_back({fakes::MakeTemplate("Trator Barato", "VehicleStats"), 100000});

        engine::GameObject* canvas = MakeCanvas("StoreCanvas", 3);
        engine::GameObject* panel = MakeBox("PanelStore", canvas, {0, 0, 1280, 720});
        // Closing the panel also hides the card and the item details, which are its descendants.
        panel->SetActive(false);
        engine::GameObject* list = MakeBox("StoreRect", panel, {0, 0, 800, 720}, false);
        engine::GameObject* content = MakeBox("Content", list, {0, 0, 800, 720}, false);
        engine::GameObject* card = MakeBox("Card", content, {10, 500, 250, 200});
        card->AddComponent<engine::Button>();
        auto* cardTmpl = card->AddComponent<StoreCard>();
        cardTmpl->statsProduct = MakeBox("Stats", card, {0, 0, 250, 150}, false)->AddComponent<engine::Text>();
        cardTmpl->iconProduct = card->GetComponent<engine::Image>();

        store = engine::GameObject::Create("StoreManager")->AddComponent<StoreManager>();
        store->panelStore = panel;
        store->contentStoreItems = content->GetComponent<engine::RectTransform>();
        store->storeCardPrefab = cardTmpl;

        engine::GameObject* infoRoot = MakeBox("ItemInfo", panel, {800, 0, 480, 720});
        info = infoRoot->AddComponent<StoreItemInfoManager>();
        info->InfoRoot = infoRoot;
        info->ItemInfoRoot = infoRoot;
        info->StoreRect = list;
        int y = 680;
        // Captures y by reference and lowers it by 30 per call, so the order of the calls is the
        // order on screen. The first label is at 650 and the seventh at 470, clear of the buttons
        // whose top edge is at 440.
        auto label = [&](const char* name)
        {
            y -= 30;
            return MakeBox(name, infoRoot, {0, static_cast<float>(y), 480, 30}, false)->AddComponent<engine::Text>();
        };
        info->labelItemName = label("Name");
        info->labelItemCategory = label("Category");
        info->labelItemWeight = label("Weight");
        info->labelItemHP = label("HP");
        info->labelItemCapacity = label("Capacity");
        info->labelItemFuelLitters = label("Fuel");
        info->labelItemConsumo = label("Consumo");
        info->bntGoToCart = Button("GoToCart", infoRoot, {0, 400, 200, 40});
        info->bntRent = Button("Rent", infoRoot, {240, 400, 200, 40});
        // A child of the canvas and not of the store panel, so its visibility does not depend on
        // that panel being open.
        engine::GameObject* installments = MakeBox("Installments", canvas, {800, 0, 480, 700});
        installments->SetActive(false);
        info->panelInstallments = installments;
        info->PanelInstallmentsRoot = installments;
        info->totalPrice = MakeBox("Total", installments, {0, 660, 480, 30}, false)->AddComponent<engine::Text>();
        info->selectedInstallments =
            MakeBox("Selected", installments, {0, 620, 480, 40}, false)->AddComponent<engine::Text>();
        engine::GameObject* buttons = MakeBox("Buttons", installments, {0, 50, 480, 560}, false);
        info->contentButtonsInstallments = buttons->GetComponent<engine::RectTransform>();
        for (int i = 0; i < installmentButtons; ++i)
            installmentButtonsMade.push_back(
                Button("Parcela " + std::to_string(i), buttons, {0, 520.0f - 45.0f * static_cast<float>(i), 400, 40}));
        info->bntFinalizeBuy = Button("Finalize", installments, {400, 0, 80, 40});

        engine::GameObject* shop = engine::GameObject::Create("Concessionária");
        point = shop->AddComponent<StorePoint>();
        point->storeName = "Concessionária";
        point->percentSeller = 1.0f;
        // Two slots 10 m apart, each turned by 90 degrees. The 6 m side of the trigger therefore
        // lies along x, which leaves 4 m between the two boxes.
        for (int i = 0; i < 2; ++i)
        {
            engine::GameObject* slot = engine::GameObject::Create("Vaga " + std::to_string(i + 1));
            slot->transform()->SetPosition({30.0f + 10.0f * static_cast<float>(i), 0.0f, 50.0f});
            slot->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
            auto* box = slot->AddComponent<engine::BoxCollider>();
            box->isTrigger = true;
            box->size = {4, 3, 6};
            slots.push_back(slot->AddComponent<ParkStore>());
            point->parkStores.emplace_back(slots.back());
        }
        // Three different cases: a tractor with horsepower, a cheaper one with 0 horsepower, and
        // an item for which no template is added here, so it is on offer without a catalogue entry
        // from this fixture.
        point->storeItems = {Item("Trator", "Vehicles/Tratores", 150), Item("Trator Barato", "Vehicles/Tratores", 0),
                             Item("Sem Catalogo", "Vehicles/Tratores", 90)};
        // Comes last, so the components meet their first step with panels, labels, buttons and
        // slots already assigned.
        harness.Step();
    }

    // Horsepower decides the kind of figures: above 0 the item has 180 litres of fuel and a
    // consumption of 12 but no capacity, while at 0 it has a capacity of 500 and neither fuel nor
    // consumption.
    static StoreItem Item(const std::string& name, const std::string& category, int hp)
    {
        StoreItem item;
        item.itemName = name;
        item.itemCategory = category;
        item.itemBrand = "Verde";
        item.itemHP = hp;
        item.itemWeight = 4200;
        item.itemCapacity = hp > 0 ? 0 : 500;
        item.itemFuelLiters = hp > 0 ? 180 : 0;
        item.itemConsumo = hp > 0 ? 12 : 0;
        item.rentDailyCoast = 300;
        return item;
    }
    // The label is a child object that covers the whole button, which is where TextOf looks for
    // it.
    engine::Button* Button(const std::string& name, engine::GameObject* parent, engine::Rect r)
    {
        engine::GameObject* g = MakeBox(name, parent, r);
        auto* b = g->AddComponent<engine::Button>();
        MakeBox("Text", g, {0, 0, r.width, r.height}, false)->AddComponent<engine::Text>();
        return b;
    }
    // The button must have a Text below it, as those made by Button do, because the result of the
    // lookup is dereferenced directly.
    static std::string TextOf(engine::Button* b)
    {
        return b->gameObject()->GetComponentInChildren<engine::Text>(true)->text;
    }

    StoreManager* store = nullptr;
    StoreItemInfoManager* info = nullptr;
    StorePoint* point = nullptr;
    // Kept in the same order as the shop's parkStores, so an index means the same slot in both.
    std::vector<ParkStore*> slots;
    std::vector<engine::Button*> installmentButtonsMade;
};
