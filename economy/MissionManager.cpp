/*
 * Runs a board of delivery missions: it draws random offers, lists them as cards and takes one
 * picked offer through pickup to delivery or cancellation. A card press selects an offer,
 * accepting it lights the origin, and the trigger points then report the player's arrival to the
 * manager. The stage lives in the mission's missionOpened and catchPackage flags, while isOrigin
 * on a scene point decides whether an arrival counts as pickup or delivery. Both endings remove
 * the cargo, put out the markers and leave a blank mission selected.
 */
#include "economy/MissionManager.h"

#include <algorithm>

#include "core/FarmManager.h"
#include "economy/ListLayout.h"
#include "economy/MiniMap.h"
#include "economy/Money.h"
#include "economy/WalletSettings.h"
#include "engine/content/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scene.h"
#include "engine/text/Format.h"
#include "engine/text/Random.h"
#include "engine/ui/Toast.h"
#include "implements/HitchModule.h"
#include "vehicles/VehiclesChanger.h"

using namespace engine;

namespace
{
bool Has(const std::vector<PointType>& filter, PointType t)
{
    return std::find(filter.begin(), filter.end(), t) != filter.end();
}

// Type and thrust are left out: two entries on the same object with the same name count as one
// place.
bool SamePoint(const MapPoint& a, const MapPoint& b) { return a.point.get() == b.point.get() && a.Name == b.Name; }

void Show(GameObject* g, bool on)
{
    if (g)
        g->SetActive(on);
}
} // namespace

// ---------------------------------------------------------------------------------------------------------
// Records

Vector3 MapPoint::Position() const
{
    GameObject* g = point.get();
    // A point without its object yields a default vector, so distances and markers are then worked
    // out from that position.
    return g ? g->transform()->position() : Vector3{};
}

void MapPoint::Reflect(TypeInfo<MapPoint>& type)
{
    type.Field("Name", &MapPoint::Name)
        .Field("Type", &MapPoint::Type)
        .Field("point", &MapPoint::point)
        .Field("thrust", &MapPoint::thrust);
}

void ProductTag::Reflect(TypeInfo<ProductTag>& type)
{
    type.Field("name", &ProductTag::name)
        .Field("originFilter", &ProductTag::originFilter)
        .Field("destinationFilter", &ProductTag::destinationFilter)
        .Field("freight_per_meter", &ProductTag::freight_per_meter)
        .Field("prefabInstanceName", &ProductTag::prefabInstanceName);
}

// ---------------------------------------------------------------------------------------------------------
// Board

void MissionManager::Reflect(TypeInfo<MissionManager>& type)
{
    type.Field("productTags", &MissionManager::productTags)
        .Field("mapPoints", &MissionManager::mapPoints)
        .Field("missionDescription", &MissionManager::missionDescription)
        .Field("missionReward", &MissionManager::missionReward)
        .Field("missionFine", &MissionManager::missionFine)
        .Field("acceptMission", &MissionManager::acceptMission)
        .Field("declineMission", &MissionManager::declineMission)
        .Field("missionCardPrefab", &MissionManager::missionCardPrefab)
        .Field("contentMissions", &MissionManager::contentMissions)
        .Method("GenerateMissions", &MissionManager::GenerateMissions)
        .Method("AccpetMission", &MissionManager::AccpetMission)
        .Method("DeclineMission", &MissionManager::DeclineMission);
}

void MissionManager::Awake() { Instance = this; }

void MissionManager::OnDestroy()
{
    if (Instance.get() == this)
        Instance = nullptr;
}

void MissionManager::Start()
{
    // The listeners hold a Ref rather than a raw pointer, so a press that arrives without a live
    // manager is ignored.
    Ref<MissionManager> self(this);
    if (Button* b = acceptMission.get())
        b->onClick.AddListener(
            [self](const Variant&)
            {
                if (MissionManager* m = self.get())
                    m->AccpetMission();
            });
    if (Button* b = declineMission.get())
        b->onClick.AddListener(
            [self](const Variant&)
            {
                if (MissionManager* m = self.get())
                    m->DeclineMission();
            });
    ShowButtons(UnderWay());
    // The template is a pattern for the rows and must not show up as an offer itself.
    if (GameObject* tmpl = missionCardPrefab ? missionCardPrefab->gameObject() : nullptr)
        tmpl->SetActive(false);
}

int MissionManager::Reward(float distance, int freightPerMeter, int noise)
{
    // The product is rounded before the noise is added: 250.5 metres at 1 per metre rounds to the
    // even 250, and noise of 10 makes 260. A sum of exactly zero is replaced by kZeroReward.
    const int sum = money::RoundHalfEven(distance * static_cast<float>(freightPerMeter)) + noise;
    return sum == 0 ? kZeroReward : sum;
}

// Built on FineShown, so the displayed and the charged fine share one formula and differ by
// rounding alone: 12.5 shown is 12 charged.
int MissionManager::FineCharged(int price) { return money::RoundHalfEven(FineShown(price)); }

void MissionManager::GenerateMissions()
{
    if (activeMissions.size() >= static_cast<std::size_t>(kBoardSize))
        return;
    int attempts = 0;
    // The attempt limit ends the loop when the filters, distances or duplicates leave too few
    // valid combinations. The counter goes up first, so every continue below uses up an attempt.
    while (activeMissions.size() < static_cast<std::size_t>(kBoardSize) && attempts < kMaxAttempts)
    {
        ++attempts;
        if (productTags.empty())
            continue;
        // The upper bound is exclusive, so the list size can be passed as it is and the result is
        // a valid index.
        const int productIndex = Random::Range(0, static_cast<int>(productTags.size()));
        const ProductTag& product = productTags[static_cast<std::size_t>(productIndex)];
        // The candidate lists and the two chosen points are members reused by each attempt; they
        // must be emptied here or candidates for the previous product would remain.
        originMapPoints.clear();
        for (const MapPoint& mp : mapPoints)
            if (Has(product.originFilter, mp.Type))
                originMapPoints.push_back(mp);
        if (originMapPoints.empty())
            continue;
        originMP =
            originMapPoints[static_cast<std::size_t>(Random::Range(0, static_cast<int>(originMapPoints.size())))];
        destinationMapPoints.clear();
        // Distance is measured from the origin just drawn, so this list cannot be built before
        // that draw. The origin lies at distance 0 from itself, so a kMinDistance of zero or more
        // keeps it out.
        for (const MapPoint& mp : mapPoints)
            if (Has(product.destinationFilter, mp.Type) &&
                Vector3::Distance(mp.Position(), originMP.Position()) > kMinDistance)
                destinationMapPoints.push_back(mp);
        if (destinationMapPoints.empty())
            continue;
        destinationMP = destinationMapPoints[static_cast<std::size_t>(
            Random::Range(0, static_cast<int>(destinationMapPoints.size())))];
        // Product, origin and destination must all match to count as a repeat; the same product
        // from the same origin to another destination is a new offer.
        const bool repeated = std::any_of(activeMissions.begin(), activeMissions.end(),
                                          [&](const std::shared_ptr<Mission>& m)
                                          {
                                              return m->productTag.name == product.name &&
                                                     SamePoint(m->origin, originMP) &&
                                                     SamePoint(m->destination, destinationMP);
                                          });
        if (!repeated)
            GenerateMission(productIndex, originMP, destinationMP);
    }
    // Reached with a short board when the attempts ran out; the offers found so far stay on it.
    if (activeMissions.size() < static_cast<std::size_t>(kBoardSize))
        Log::Warning(Format(Culture::PtBR(), "Só consegui gerar {0} missões depois de {1} tentativas.",
                            static_cast<int>(activeMissions.size()), attempts));
}

void MissionManager::GenerateMission(int productIndex, const MapPoint& origin, const MapPoint& destination)
{
    if (productIndex < 0 || static_cast<std::size_t>(productIndex) >= productTags.size())
        return;
    auto m = std::make_shared<Mission>();
    m->productTag = productTags[static_cast<std::size_t>(productIndex)];
    m->shortName = "Missão: " + origin.Name;
    m->Description = "Buscar " + m->productTag.name + " na " + origin.Name + "\ne levar para " + destination.Name + ".";
    m->time = 24;
    m->origin = origin;
    m->destination = destination;
    activeMissions.push_back(std::move(m));
    // Runs for every offer added, so filling several places rebuilds the list several times, and
    // the rewards that remain are those drawn by the last rebuild.
    PopulateMissionsUI();
}

std::string MissionManager::RowText(const Mission& m) { return m.shortName + "\r\n\t• " + m.productTag.name + "."; }

std::string MissionManager::PanelText(const Mission& m)
{
    return Format(Culture::PtBR(),
                  "{0}\r\n<size=36> <color=yellow>Produto: {1}. </color>\r\n\r\n<size=36>{2}\r\n\r\n<size=42> "
                  "<color=green>Objetivo:\r\n\t• Ir até {3} \r\n\t• Levar até {4} \r\n\r\nPrazo: \r\n\t• {5}h\t",
                  m.shortName, m.productTag.name, m.Description, m.origin.Name, m.destination.Name, m.time);
}

// Handles that no longer resolve are skipped, so a position in the result may differ from the
// card's missionIndex.
std::vector<MissionCard*> MissionManager::cards() const
{
    std::vector<MissionCard*> out;
    for (const Ref<MissionCard>& c : cards_)
        if (MissionCard* card = c.get())
            out.push_back(card);
    return out;
}

void MissionManager::PopulateMissionsUI()
{
    // The handles are dropped before the early returns below, so cards() does not report rows of
    // an earlier build.
    cards_.clear();
    RectTransform* content = contentMissions.get();
    GameObject* tmpl = missionCardPrefab ? missionCardPrefab->gameObject() : nullptr;
    if (!content)
        return;
    // The template is passed along to be spared, since it may be a child of the same content.
    ClearRows(*content->transform(), tmpl);
    if (!tmpl)
        return;
    // The template stays inactive while it is copied; each copy is switched on at the end of the
    // loop, once its texts and button are set.
    tmpl->SetActive(false);
    auto* tmplRt = tmpl->GetComponent<RectTransform>();
    for (std::size_t i = 0; i < activeMissions.size(); ++i)
    {
        const Mission& m = *activeMissions[i];
        GameObject* copy = Instantiate(tmpl, content->transform());
        if (auto* rt = copy->GetComponent<RectTransform>(); rt && tmplRt)
            PlaceInGrid(*rt, *tmplRt, static_cast<int>(i), 1, 6.0f);
        auto* card = copy->GetComponent<MissionCard>();
        // This is a position in activeMissions, so it holds just until that list changes. Any code
        // that removes an offer has to rebuild the cards, as CompleteMission does.
        card->missionIndex = static_cast<int>(i);
        // Every rebuild draws every offer's reward again.
        const float distance = Vector3::Distance(m.origin.Position(), m.destination.Position());
        // One is added because the upper bound is exclusive; without it kNoiseMax would not be
        // drawn. The price is kept on the card, so a press selects the offer at the reward the
        // player sees.
        card->price = Reward(distance, m.productTag.freight_per_meter, Random::Range(kNoiseMin, kNoiseMax + 1));
        if (Text* t = card->missionDescriptionLabel.get())
            t->text = RowText(m);
        if (Text* t = card->timeLabel.get())
            t->text = std::to_string(m.time);
        if (Text* t = card->rewardLabel.get())
            t->text = money::Currency(static_cast<float>(card->price));
        Ref<MissionCard> ref(card);
        if (Button* b = card->button.get())
        {
            // Drops listeners already on the button, so that one press runs one handler.
            b->onClick.RemoveAllListeners();
            b->onClick.AddListener(
                [ref](const Variant&)
                {
                    if (MissionCard* c = ref.get())
                        c->ViewMissionInfo();
                });
        }
        copy->SetActive(true);
        cards_.push_back(ref);
    }
}

// The price comes from the card because the reward is drawn when the rows are built, not stored
// with the offer. A mission under way blocks the change, since its cargo and markers depend on
// selectedMission.
void MissionManager::SelectMission(int mission, int price)
{
    if (UnderWay() || mission < 0 || static_cast<std::size_t>(mission) >= activeMissions.size())
        return;
    // The pointer is shared with the board, so the price and the stage flags set through
    // selectedMission are set on the listed offer too. Later rebuilds draw new card prices but
    // leave totalPrice alone.
    selectedMission = activeMissions[static_cast<std::size_t>(mission)];
    selectedMission->totalPrice = price;
    if (Text* t = missionDescription.get())
        t->text = PanelText(*selectedMission);
    if (Text* t = missionReward.get())
        t->text = money::Currency(static_cast<float>(price));
    if (Text* t = missionFine.get())
        t->text = Format(Culture::PtBR(), "{0}", FineShown(price));
    Log::Info("Missao selecionada: " + selectedMission->Description);
}

// Null when the point has no object or the object has no MissionDestination; callers test for this
// and skip the marker steps.
MissionDestination* MissionManager::DestinationOf(const MapPoint& point) const
{
    GameObject* g = point.point.get();
    return g ? g->GetComponent<MissionDestination>() : nullptr;
}

// The two buttons exclude each other: accept is visible while no mission runs, decline while one
// does.
void MissionManager::ShowButtons(bool underWay)
{
    if (Button* b = acceptMission.get())
        b->gameObject()->SetActive(!underWay);
    if (Button* b = declineMission.get())
        b->gameObject()->SetActive(underWay);
}

void MissionManager::AccpetMission()
{
    // There is no null test here, so selectedMission must point to an object. The endings leave a
    // blank Mission in it, which the board search below does not find, so a press without a new
    // pick does nothing.
    Mission& m = *selectedMission;
    const bool onBoard =
        std::find(activeMissions.begin(), activeMissions.end(), selectedMission) != activeMissions.end();
    if (!onBoard || m.missionOpened)
        return; // nothing picked, or already under way
    if (MiniMap* map = MiniMap::Instance.get())
        map->SetMissionTarget(m.origin.Position());
    ShowButtons(true);
    m.missionOpened = true;
    if (MissionDestination* o = DestinationOf(m.origin))
    {
        // This flag makes the player's next arrival here count as the pickup. The destination
        // stays unlit until the cargo exists.
        o->isOrigin = true;
        o->ShowMarker(true);
        Show(o->pointSpawItem.get(), true);
    }
    // The point may still carry the flag from elsewhere; left set, an arrival with the cargo would
    // be taken for a pickup and the mission could not be completed there.
    if (MissionDestination* d = DestinationOf(m.destination))
        d->isOrigin = false;
    Log::Info("Missao iniciada: " + m.Description);
}

GameObject* MissionManager::Cargo() const
{
    MissionObjective* objective = selectedMissionObjective.get();
    // Cargo already marked for destruction counts as gone, so it can neither be delivered nor
    // destroyed a second time.
    return objective && !objective->gameObject()->destroyPending() ? objective->gameObject() : nullptr;
}

// The branch is chosen by the point's isOrigin flag, not by comparing the point with the mission.
// Any point without the flag leads to the delivery part, where the cargo's distance to the
// destination decides.
void MissionManager::PlayerEntered(MissionDestination& point)
{
    if (!UnderWay())
        return;
    Mission& m = *selectedMission;
    if (point.isOrigin)
    {
        // Coming back to the origin after the pickup must not create a second cargo.
        if (m.catchPackage)
            return;
        FarmManager* farm = FarmManager::instance.get();
        std::shared_ptr<Template> tpl =
            farm ? farm->CheckExisteProductPrefab(m.productTag.prefabInstanceName) : nullptr;
        // Returning before any stage flag changes leaves the mission at the pickup stage, so the
        // next arrival tries again. The same holds when no object is created below.
        if (!tpl)
        {
            Log::Warning("Missão: o produto " + m.productTag.name + " não tem modelo \"" +
                         m.productTag.prefabInstanceName + "\" no catálogo");
            return;
        }
        GameObject* spawn = point.pointSpawItem.get();
        // The spawn object supplies position and rotation; without one the cargo appears at the
        // origin point, unrotated.
        GameObject* g = spawn ? Instantiate(*tpl, spawn->transform()->position(), spawn->transform()->rotation())
                              : Instantiate(*tpl, m.origin.Position(), Quaternion::identity());
        if (!g)
            return;
        g->SetName(m.productTag.prefabInstanceName);
        // A cargo with a vehicle record is driven like any vehicle, but it has no saved record.
        if (auto* stats = g->GetComponent<VehicleStats>())
            if (VehiclesChanger* registry = VehiclesChanger::Instance.get())
                registry->RegisterVehicle(stats);
        // The objective ties the object to its mission, and the handle stored below is how Cargo
        // finds it for the delivery check and for removal.
        auto* objective = g->AddComponent<MissionObjective>();
        objective->mission = selectedMission;
        selectedMissionObjective = objective;
        m.missionOpened = true;
        if (MiniMap* map = MiniMap::Instance.get())
            map->SetMissionTarget(m.destination.Position());
        // From here on the origin ignores arrivals and the delivery part is open. It is set after
        // the cargo exists, so a failed spawn cannot leave a mission waiting for goods that were
        // not made.
        m.catchPackage = true;
        point.ShowMarker(false);
        if (MissionDestination* d = DestinationOf(m.destination))
            d->ShowMarker(true);
        Toast::Show("Leve o produto " + m.productTag.name + " até o local demarcado no mapa!", kCargoToastSeconds);
        return;
    }
    GameObject* cargo = Cargo();
    // An arrival before the pickup, or with the cargo gone, is ignored without a message.
    if (!m.catchPackage || !cargo)
        return;
    // The cargo is measured, not the player: it must be within kDeliveryRadius, the edge included.
    // A player who walks in while the cargo stands farther off gets the reminder instead.
    if (Vector3::Distance(cargo->transform()->position(), m.destination.Position()) <= kDeliveryRadius)
        CompleteMission(m);
    else
        Toast::Show("Para concluir a missão " + m.shortName + ", precisa trazer o " + m.productTag.name +
                    " até esse ponto.");
}

void MissionManager::RemoveCargo()
{
    GameObject* g = Cargo();
    // The handle is cleared even if the object is already gone, so no later mission can pick up
    // the old cargo.
    selectedMissionObjective = nullptr;
    if (!g)
        return;
    VehiclesChanger* registry = VehiclesChanger::Instance.get();
    if (auto* stats = g->GetComponent<VehicleStats>(); stats && registry)
    {
        // The farmer sits inside the vehicle's object while he drives it: out first, or he goes with it.
        if (registry->playerInsideVehicle && registry->_nearestVehicle.get() == stats)
            registry->ExitVehicle();
        // PlayerEntered puts the cargo in the registry but in no farm list, so the registry is the
        // one place it has to leave.
        registry->UnregisterVehicle(stats);
    }
    // Couplings are undone while the object still exists; destruction comes last.
    HitchModule::DetachMachine(*g);
    Destroy(g);
}

void MissionManager::CompleteMission(Mission& mission)
{
    // Holds an extra owner. The mission parameter is a reference, and both the erase below and the
    // replacement of selectedMission at the end give up a share, so without this the object could
    // be freed while still being referred to.
    std::shared_ptr<Mission> done = selectedMission.get() == &mission ? selectedMission : nullptr;
    Toast::Show("Missão concluída! +" + money::Currency(static_cast<float>(mission.totalPrice)));
    if (WalletSettings* ws = WalletSettings::instance.get())
        ws->AddMoney(mission.totalPrice, "Recompensa da Missão: " + mission.shortName);
    MissionDestination* origin = DestinationOf(mission.origin);
    MissionDestination* destination = DestinationOf(mission.destination);
    if (destination)
        destination->ShowMarker(false);
    // Must come before selectedMission is replaced, while the cargo handle still belongs to this
    // mission.
    RemoveCargo();
    // Matched by address, so exactly the finished offer leaves the board. The place is not
    // refilled here.
    std::erase_if(activeMissions, [&](const std::shared_ptr<Mission>& m) { return m.get() == &mission; });
    if (origin)
    {
        origin->isOrigin = false;
        origin->ShowMarker(false);
        Show(origin->pointSpawItem.get(), false);
    }
    if (destination)
        destination->isOrigin = false;
    ShowButtons(false);
    // The erase shifts the offers behind it: with the one at 1 removed, the offer at 2 becomes 1.
    // The cards need new indexes, or a press would select the wrong offer.
    PopulateMissionsUI();
    if (MiniMap* map = MiniMap::Instance.get())
        map->HideMissionTarget();
    // A blank object rather than null, because AccpetMission and the cards read through this
    // pointer.
    selectedMission = std::make_shared<Mission>();
}

void MissionManager::DeclineMission()
{
    if (!UnderWay())
        return;
    Mission& m = *selectedMission;
    // Read before totalPrice is reset below; after that the fine would be worked out from 0. The
    // message shows this unrounded amount, while the wallet is charged the rounded one.
    const float fine = FineShown(m.totalPrice);
    Toast::Show("Missao " + m.productTag.name + " cancelada com multa no valor de " + money::Currency(fine) + ".");
    if (WalletSettings* ws = WalletSettings::instance.get())
        ws->RemoveMoney(FineCharged(m.totalPrice), true);
    if (MissionDestination* o = DestinationOf(m.origin))
    {
        o->isOrigin = false;
        o->ShowMarker(false);
        Show(o->pointSpawItem.get(), false);
    }
    // A cancelled delivery leaves no lit marker behind.
    if (MissionDestination* d = DestinationOf(m.destination))
    {
        d->isOrigin = false;
        d->ShowMarker(false);
    }
    RemoveCargo();
    ShowButtons(false);
    if (MiniMap* map = MiniMap::Instance.get())
        map->HideMissionTarget();
    // The offer stays on the board as new: picked again, it runs from the start and spawns its cargo.
    m.missionOpened = false;
    // Left true, this would make the next arrival at the origin return early, and the offer picked
    // again would get no cargo.
    m.catchPackage = false;
    m.totalPrice = 0;
    // Comes last: m refers to the object held here, so its flags must be reset before this share
    // is given up.
    selectedMission = std::make_shared<Mission>();
}

// ---------------------------------------------------------------------------------------------------------
// Row, marker

void MissionCard::Reflect(TypeInfo<MissionCard>& type)
{
    type.Field("missionIndex", &MissionCard::missionIndex)
        .Field("price", &MissionCard::price)
        .Field("missionDescriptionLabel", &MissionCard::missionDescriptionLabel)
        .Field("timeLabel", &MissionCard::timeLabel)
        .Field("rewardLabel", &MissionCard::rewardLabel)
        .Field("button", &MissionCard::button)
        .Method("ViewMissionInfo", &MissionCard::ViewMissionInfo);
}

// With a mission under way the press just names it and leaves the panel as it is. Otherwise the
// index and price stored at the last rebuild are handed on.
void MissionCard::ViewMissionInfo()
{
    MissionManager* m = MissionManager::Instance.get();
    if (!m)
        return;
    if (m->UnderWay())
        Toast::Show("Finalize a Missão atual: " + m->selectedMission->shortName);
    else
        m->SelectMission(missionIndex, price);
}

void MissionDestination::Reflect(TypeInfo<MissionDestination>& type)
{
    type.Field("isOrigin", &MissionDestination::isOrigin)
        .Field("_renderer", &MissionDestination::_renderer)
        .Field("pointSpawItem", &MissionDestination::pointSpawItem);
}

void MissionDestination::Start()
{
    if (!_renderer)
        _renderer = GetComponent<MeshRenderer>();
    // A point already flagged as origin keeps its marker, so a mission accepted before this Start
    // runs does not lose it.
    if (!isOrigin)
    {
        ShowMarker(false);
        Show(pointSpawItem.get(), false);
    }
}

void MissionDestination::ShowMarker(bool on)
{
    // Looked up here as well because the manager may call this before Start has filled the handle.
    if (!_renderer)
        _renderer = GetComponent<MeshRenderer>();
    if (MeshRenderer* r = _renderer.get())
        r->SetEnabled(on);
}

bool MissionDestination::MarkerShown() const
{
    const MeshRenderer* r = _renderer.get();
    // A point whose renderer has not been found yet counts as not shown; this const method does
    // not search for it.
    return r && r->enabled();
}

void MissionDestination::OnTriggerEnter(Collider* other)
{
    // The player's collider is what reports an arrival. The cargo need not touch the trigger,
    // since the manager measures its distance itself.
    if (!other || !other->CompareTag("Player"))
        return;
    if (MissionManager* m = MissionManager::Instance.get())
        m->PlayerEntered(*this);
}
