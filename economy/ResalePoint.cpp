/*
 * Tracks the machines standing in a trigger, prices one of them on request and sells it in a
 * routine. OnTriggerEnter and OnTriggerExit keep inside_, one entry per collider, and Notice makes
 * the latest arrival objectToSale_. ShowVehicleStats stores saleValue together with offerGuid_,
 * and SaleProduct refuses a machine whose GUID differs. The sale frees the machine from driver and
 * hitches, lets RemoveFromGameData drop it from the saved and live lists, and only then pays and
 * takes the object out of the world.
 */
#include "economy/ResalePoint.h"

#include <algorithm>

#include "core/FarmManager.h"
#include "economy/MachineRemoval.h"
#include "economy/Money.h"
#include "economy/Smartphone.h"
#include "economy/StoreManager.h"
#include "economy/WalletSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Log.h"
#include "engine/text/Format.h"
#include "engine/ui/Toast.h"
#include "implements/HitchModule.h"
#include "implements/TrailerImplementStats.h"
#include "implements/Trailler_Quorvane.h"
#include "vehicles/VehicleStats.h"
#include "vehicles/VehiclesChanger.h"

using namespace engine;

void ResalePoint::Reflect(TypeInfo<ResalePoint>& type)
{
    type.Field("resaleName", &ResalePoint::resaleName)
        .Field("visibleTrigger", &ResalePoint::visibleTrigger)
        .Field("saleValue", &ResalePoint::saleValue)
        .Field("category", &ResalePoint::category)
        .Field("sellableTypes", &ResalePoint::sellableTypes)
        .Field("productName", &ResalePoint::productName)
        .Field("productWorkedHours", &ResalePoint::productWorkedHours)
        .Field("productPriceResale", &ResalePoint::productPriceResale)
        .Field("productIcon", &ResalePoint::productIcon)
        .Field("buttonSale", &ResalePoint::buttonSale)
        .Method("ShowVehicleStats", &ResalePoint::ShowVehicleStats)
        .Method("AttendantReached", &ResalePoint::AttendantReached);
}

int ResalePoint::Offer(int fipePrice, float workedHours)
{
    // The clamp keeps the factor between 0.25 and 0.7 whatever the hours are. A price of 100000 at
    // 40 hours gives t = 0.4 and a factor of 0.7 - 0.18 = 0.52, so the offer is 52000; 250 hours
    // count as 100 and give 25000.
    const float h = std::clamp(workedHours, 0.0f, 100.0f);
    const float t = h / 100.0f;
    return money::RoundHalfEven((0.7f - 0.45f * t) * static_cast<float>(fipePrice));
}

void ResalePoint::Start()
{
    ShowReady(false);
    if (Button* b = buttonSale.get())
    {
        // The listener resolves this Ref on each click and does nothing when it comes back null,
        // instead of keeping a raw this.
        Ref<ResalePoint> self(this);
        b->onClick.AddListener(
            [self](const Variant&)
            {
                // Clicks while a sale is running start nothing, so one machine cannot go through
                // two overlapping sales and be paid for twice.
                if (ResalePoint* p = self.get(); p && !p->selling())
                    p->sale_ = p->StartCoroutine(p->SaleProduct());
            });
    }
}

ISellable* ResalePoint::sellable() const
{
    // An object already marked for destruction counts as none, so callers need only the null
    // check.
    GameObject* g = objectToSale_.get();
    return g && !g->destroyPending() ? g->GetComponent<ISellable>() : nullptr;
}

bool ResalePoint::Accepts(SellableTypes type) const
{
    return std::find(sellableTypes.begin(), sellableTypes.end(), type) != sellableTypes.end();
}

bool ResalePoint::Holds(const GameObject* machine) const
{
    return machine && std::any_of(inside_.begin(), inside_.end(),
                                  [&](const Inside& i) { return i.collider && i.machine.get() == machine; });
}

void ResalePoint::ShowReady(bool on)
{
    if (GameObject* g = visibleTrigger.get())
        g->SetActive(on);
}

void ResalePoint::ClearOffer()
{
    // SaleProduct reads an empty offerGuid_ as "no offer", so the GUID and the value are reset as
    // a pair.
    offerGuid_.clear();
    saleValue = 0;
}

GameObject* ResalePoint::MachineOf(const Collider& c)
{
    // A machine's colliders sit on children of its body; a mounted implement's join its tractor's body.
    if (GameObject* own = c.gameObject(); own->GetComponent<ISellable>())
        return own;
    // Tried before the parents: a collider whose own object is not sellable belongs first to the
    // body it is attached to.
    if (Rigidbody* body = c.attachedRigidbody(); body && body->gameObject()->GetComponent<ISellable>())
        return body->gameObject();
    // Last resort for a collider without a sellable body: the nearest ancestor that carries an
    // ISellable is taken.
    for (Transform* t = c.transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<ISellable>())
            return t->gameObject();
    return nullptr;
}

void ResalePoint::OnTriggerEnter(Collider* other)
{
    // Trigger volumes carried by a machine do not count as the machine standing here; only solid
    // colliders do.
    if (!other || other->isTrigger)
        return;
    GameObject* machine = MachineOf(*other);
    if (!machine)
        return;
    // Must be read before the push below, since afterwards the new entry itself would make it true
    // and no machine would look new.
    const bool known = std::any_of(inside_.begin(), inside_.end(),
                                   [&](const Inside& i) { return i.machine.get() == machine && i.collider; });
    inside_.push_back({other, machine});
    // Each collider of a machine enters on its own: the machine is noticed once.
    if (known && objectToSale_.get() == machine)
        return;
    Notice(*machine);
}

void ResalePoint::Notice(GameObject& machine)
{
    ISellable* s = machine.GetComponent<ISellable>();
    if (!s)
        return;
    // The same machine noticed again keeps its offer, while a different one voids it, so a price
    // never passes from one machine to the next.
    if (objectToSale_.get() != &machine)
        ClearOffer();
    // Set before the type check, so a refused item is remembered too and ShowVehicleStats can name
    // it when it refuses it again.
    objectToSale_ = &machine;
    if (!Accepts(s->GetSellableTypes()))
    {
        ShowReady(false);
        Toast::Show("<color=red>O item <i>" + machine.name() + "</i> não pode ser vendido aqui!</color>",
                    kRefusalSeconds);
        return;
    }
    auto* trailer = machine.GetComponent<Trailler_Quorvane>();
    const SeedType* load = nullptr;
    if (trailer)
        if (auto* stats = machine.GetComponent<TrailerImplementStats>(); stats && stats->seedType)
            load = stats->seedType.get();
    // A load counts as empty only when it has no name and less than 1 in stock. An unnamed 0.4 is
    // empty, but a named load with 0 in stock still counts as loaded.
    const bool empty = !load || (load->seedName.value_or("").empty() && load->seedStock < 1.0f);
    if (!trailer || empty)
    {
        Toast::Show("<color=green>Item " + machine.name() + " identificado.</color>");
        ShowReady(true);
        return;
    }
    Toast::Show(Format(Culture::PtBR(), "<color=green>Item {0} identificado, possui {1} de {2}.</color>",
                       machine.name(), load->seedStock, load->seedName.value_or("")));
    ShowReady(false);
}

void ResalePoint::OnTriggerExit(Collider* other)
{
    GameObject* machine = nullptr;
    for (auto it = inside_.begin(); it != inside_.end(); ++it)
        if (it->collider.get() == other)
        {
            // Copied out before the erase, which invalidates the iterator.
            machine = it->machine.get();
            inside_.erase(it);
            break;
        }
    // Colliders gone from the world leave no trace either.
    inside_.erase(
        std::remove_if(inside_.begin(), inside_.end(), [](const Inside& i) { return !i.collider || !i.machine; }),
        inside_.end());
    // Either the collider was not tracked or another machine left; the noticed machine and its
    // offer stay as they are.
    if (!machine || machine != objectToSale_.get())
        return;
    // A machine leaves collider by collider, so the offer holds until the last of them is out.
    if (std::any_of(inside_.begin(), inside_.end(), [&](const Inside& i) { return i.machine.get() == machine; }))
        return;
    objectToSale_ = nullptr;
    ClearOffer();
    ShowReady(false);
}

// The method is named by a string, so renaming ShowVehicleStats means changing this text as well.
void ResalePoint::AttendantReached() { Invoke("ShowVehicleStats", kAttendantDelay); }

void ResalePoint::ShowVehicleStats()
{
    // Looked up afresh because the machine may have left or been destroyed during the attendant's
    // delay.
    ISellable* s = sellable();
    if (!s)
        return;
    GameObject* machine = objectToSale_.get();
    FarmManager* farm = FarmManager::instance.get();
    // Stays null without a farm or a catalogue. The type refusal is reported first; after it, a
    // null here ends in the toast about the missing reference price.
    std::unique_ptr<ProductStats> stats;
    if (farm && farm->packingPrefabsGame)
        stats = farm->packingPrefabsGame->GetProductStats(s->ProductName());
    if (!Accepts(s->GetSellableTypes()))
    {
        Toast::Show("<color=red>O item <i>" + machine->name() + "</i> não pode ser vendido aqui!</color>",
                    kRefusalSeconds);
        return;
    }
    if (!stats)
    {
        // Without a catalogue price there is nothing to offer.
        ClearOffer();
        Toast::Show("<color=red>O item <i>" + machine->name() + "</i> não tem preço de referência.</color>",
                    kRefusalSeconds);
        return;
    }
    // Clamped here as well as in Offer, so the hours shown on the phone are the ones the price was
    // worked out from.
    const float h = std::clamp(s->WorkedHours(), 0.0f, 100.0f);
    saleValue = Offer(stats->fipePrice, h);
    // Ties the price just stored to this machine; SaleProduct compares this GUID before it does
    // anything to the machine.
    offerGuid_ = s->Guid();
    category = stats->category;
    if (Smartphone* phone = Smartphone::instance.get())
    {
        // The phone is opened first because OpenScreen does not switch the home screen on.
        phone->OpenSmartphoneScreen();
        phone->OpenScreen("ResaleScreen");
    }
    if (Text* t = productName.get())
        t->text = s->ProductName();
    if (Text* t = productWorkedHours.get())
        t->text = Format(Culture::PtBR(), "{0:F0}", h);
    if (Text* t = productPriceResale.get())
        t->text = money::Currency(static_cast<float>(saleValue));
    if (Image* icon = productIcon.get())
    {
        // Stays null when there is no store, no icon path for the category or no loaded picture;
        // the icon object is then hidden.
        std::shared_ptr<Sprite> sprite;
        if (StoreManager* store = StoreManager::Instance.get())
            if (const std::string path = store->GetIconByType(category); !path.empty())
                sprite = StoreManager::LoadSprite(path);
        // No picture for the kind: no empty frame either.
        icon->gameObject()->SetActive(sprite != nullptr);
        if (sprite)
            StoreManager::ShowSprite(*icon, *sprite);
    }
}

Routine ResalePoint::SaleProduct()
{
    // The routine keeps its own reference, since it suspends twice and trigger events can change
    // objectToSale_ in between.
    Ref<GameObject> machine = objectToSale_;
    ISellable* s = sellable();
    if (!s)
        co_return;
    // The offer on the phone was made for one machine: another that came in since is not sold at its price.
    if (offerGuid_.empty() || !machines::SameGuid(s->Guid(), offerGuid_))
    {
        Toast::Show("<color=red>Peça a oferta deste item ao atendente antes de vender.</color>", kRefusalSeconds);
        co_return;
    }
    // A farmer driving the machine gets out before anything else happens to it.
    if (VehiclesChanger* registry = VehiclesChanger::Instance.get(); registry && registry->playerInsideVehicle)
        if (auto* stats = machine->GetComponent<VehicleStats>(); stats && registry->_nearestVehicle.get() == stats)
            registry->ExitVehicle();
    for (HitchModule* m : machine->GetComponentsInChildren<HitchModule>(true))
    {
        Log::Info("Child: " + m->gameObject()->name() + " - Detach");
        m->ForceDetach();
    }
    if (HitchModule* own = machine->GetComponent<HitchModule>())
    {
        Log::Info("Transform: " + gameObject()->name() + " - Detach");
        own->ForceDetach();
    }
    // The tractor that tows this machine lets go of it too, so no hitch keeps a machine that is gone.
    HitchModule::DetachMachine(*machine);
    if (Smartphone* phone = Smartphone::instance.get())
    {
        // The empty name matches no screen, so each listed one is switched off before the phone
        // closes.
        phone->OpenScreen("");
        phone->CloseSmartphoneScreen();
    }
    co_await WaitForSeconds(kSaleWait);
    // Fetched again after the wait: the machine may have gone meanwhile, and the pointer taken
    // earlier would then dangle.
    s = machine ? machine->GetComponent<ISellable>() : nullptr;
    // Removal decides the payment: a rented or unlisted machine gives false, and the routine ends
    // below without paying.
    const bool removed = s && RemoveFromGameData(*s);
    // Copied before the second wait, because a machine leaving or arriving meanwhile calls
    // ClearOffer, which sets saleValue to 0.
    const int paid = saleValue;
    co_await WaitForSeconds(kSaleWait);
    if (!removed)
        co_return;
    if (WalletSettings* ws = WalletSettings::instance.get())
        ws->AddMoney(paid, resaleName);
    // Checked once more, as the object may have been destroyed during the second wait.
    if (GameObject* g = machine.get(); g && !g->destroyPending())
        if (FarmManager* farm = FarmManager::instance.get())
            machines::TakeOutOfWorld(*farm, *g);
    // Another machine may have been noticed during the waits; that one must not be forgotten.
    if (objectToSale_ == machine)
        objectToSale_ = nullptr;
    // Dropped here instead of waiting for exit events, so Holds stops reporting the sold machine.
    inside_.erase(std::remove_if(inside_.begin(), inside_.end(),
                                 [&](const Inside& i) { return i.machine == machine || !i.machine; }),
                  inside_.end());
    ClearOffer();
    ShowReady(false);
}

bool ResalePoint::RemoveFromGameData(ISellable& sellable)
{
    const std::string guid = sellable.Guid();
    const std::string cat = sellable.Category();
    auto blank = [](const std::string& t) { return t.find_first_not_of(" \t\r\n") == std::string::npos; };
    // Text made only of spaces, tabs or line breaks counts as missing, just like an empty string.
    if (blank(guid) || blank(cat))
    {
        Log::Warning("Sellable inválido para remoção.");
        return false;
    }
    FarmManager* farm = FarmManager::instance.get();
    if (!farm)
        return false;
    // Only the first segment of the category chooses which lists are searched; the rest plays no
    // part here.
    const std::string kind = machines::FirstSegment(cat);
    if (kind == "Vehicles")
    {
        VehicleLoad* rec = machines::FindRecord(farm->gameData.vehiclesLoad, guid);
        if (!rec)
            return false;
        // Refused before anything is erased, so a rented vehicle keeps both its record and its
        // place in the live list.
        if (!rec->isOwned)
        {
            Toast::Show("<color=red>Esse veículo é alugado, você não pode vendê-lo.</color>");
            return false;
        }
        // Each list is searched by GUID on its own: their indexes are never trusted to match.
        GameObject* g = machines::FindVehicle(*farm, guid);
        // A missing live object does not stop the sale: it is logged, the saved record is still
        // erased and the result is true.
        if (!g)
            Log::Warning(Format("Índice do veículo inválido: {0}", guid));
        else
        {
            if (VehiclesChanger* registry = VehiclesChanger::Instance.get())
                registry->UnregisterVehicle(g->GetComponent<VehicleStats>());
            machines::EraseHandle(farm->vehicles, g);
        }
        // rec points at the record erased here and must not be used afterwards.
        machines::EraseRecord(farm->gameData.vehiclesLoad, guid);
        Log::Info("Veículo removido: " + guid);
        return true;
    }
    if (kind == "Implements")
    {
        // Same order as for vehicles, but on traillersLoad and trailerImplementStats, and with no
        // VehiclesChanger entry to undo.
        TrailerLoad* rec = machines::FindRecord(farm->gameData.traillersLoad, guid);
        if (!rec)
            return false;
        if (!rec->isOwned)
        {
            Toast::Show("<color=red>Esse implemento é alugado, você não pode vendê-lo.</color>");
            return false;
        }
        if (GameObject* g = machines::FindImplement(*farm, guid))
            machines::EraseHandle(farm->trailerImplementStats, g);
        else
            Log::Warning(Format("Índice do implemento inválido: {0}", guid));
        machines::EraseRecord(farm->gameData.traillersLoad, guid);
        Log::Info("Implemento removido: " + guid);
        return true;
    }
    // Any other kind leaves the lists untouched, and the false makes SaleProduct stop without
    // paying.
    Log::Warning("Categoria '" + kind + "' não mapeada para remoção no GameData.");
    return false;
}
