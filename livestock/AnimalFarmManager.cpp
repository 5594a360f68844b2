/*
 * Runs the farm's livestock from three sides: food items dropped into a trough, ticks of the game
 * clock, and the buttons of the livestock list. Loading puts the groups into free slots and
 * switches their troughs on; a sale undoes that and closes the gap in the list. The group objects
 * are shared by the list, the slots and the rows, while troughs and button listeners hold weak
 * handles, so a sold group drops out of them. List indexes shift on a sale, so groups are looked
 * up by address and the indexes are derived from that. UpdateUI rebuilds the rows from the list
 * after feeding, the day tick, a sale, a collection or a load.
 */
#include "livestock/AnimalFarmManager.h"

#include <algorithm>

#include "core/FarmManager.h"
#include "core/WeatherManager.h"
#include "economy/ListLayout.h"
#include "economy/Money.h"
#include "economy/WalletSettings.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SaveFile.h"
#include "engine/text/Format.h"
#include "engine/text/Random.h"
#include "engine/ui/Toast.h"
#include "livestock/Food.h"

using namespace engine;

namespace
{
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
} // namespace

// ---------------------------------------------------------------------------------------------------------
// Trough

void SlotBehaviour::Reflect(TypeInfo<SlotBehaviour>& type)
{
    // The group handle is not registered here; AddGroup sets it when a group is placed.
    type.Field("animalGroupIndex", &SlotBehaviour::animalGroupIndex)
        .Field("foodType", &SlotBehaviour::foodType)
        .Field("foodFill", &SlotBehaviour::foodFill);
}

// Scales x alone, so the bar keeps its height and depth. Levels outside 0..1 are clamped, which
// shows a starving group (food below 0) as an empty bar.
void SlotBehaviour::SetFill(float level01)
{
    if (Transform* fill = foodFill.get())
    {
        Vector3 s = fill->localScale();
        s.x = Clamp01(level01);
        fill->SetLocalScale(s);
    }
}

void SlotBehaviour::FeedAnimal(float foodPoints, int foodQuality)
{
    AnimalFarmManager* manager = AnimalFarmManager::instance.get();
    std::shared_ptr<AnimalGroup> g = group.lock();
    if (!manager || !g)
        return;
    // The index is looked up at the moment of feeding rather than read from animalGroupIndex. A
    // group that has left the list gives -1, which FeedGroup ignores.
    manager->FeedGroup(manager->IndexOf(g.get()), foodPoints, static_cast<float>(foodQuality));
}

void SlotBehaviour::OnTriggerEnter(Collider* other)
{
    if (!other || !other->CompareTag("Food"))
        return;
    // The collider may sit on a child of the item, so the Food component is searched upwards. An
    // item already waiting to be destroyed is skipped, or it could feed a second time.
    Food* food = other->GetComponentInParent<Food>();
    if (!food || food->gameObject()->destroyPending())
        return;
    if (food->foodType != foodType)
    {
        Log::Info(kWrongFood);
        Toast::Show(std::string("<color=red>") + kWrongFood + "</color>");
        return;
    }
    std::shared_ptr<AnimalGroup> g = group.lock();
    if (!g)
        return; // a trough without a living group feeds nothing
    // The level is kept in percent, while the item is in kilograms. With 20 animals at 0.1 kg
    // each, a full trough is 2 kg, and a level of 50 means 1 kg is in it.
    const float need = g->FoodNeeded();
    const float have = need * g->foodAmount / 100.0f;
    // This also catches a group with no animals: need and have are both 0, so the division by need
    // below is never reached.
    if (have >= need)
    {
        const std::string full = Format(Culture::PtBR(), "Pote cheio: {0}/{1} kg", have, need);
        Log::Info(full);
        Toast::Show(full);
        return;
    }
    // Capped at a full trough. With 1 of 2 kg present, a 5 kg item gives 2 kg, so 100 - 50 = 50
    // points are fed. A starving group pays its debt first: at -10 it has -0.2 kg, a 1 kg item
    // brings it to 0.8 kg, and 50 points lift the level to 40.
    const float filled = std::min(have + static_cast<float>(food->foodAmount), need);
    // The level is set once, in percent: the sack's kilograms are not added on top of it.
    FeedAnimal(filled / need * 100.0f - g->foodAmount, food->foodQuality);
    // The whole item is used even when only part of it fitted.
    food->UseUp();
}

// ---------------------------------------------------------------------------------------------------------
// Slot and row

void FarmSlot::Reflect(TypeInfo<FarmSlot>& type)
{
    // currentGroup is left out: which group lives where is not stored with the slot but worked out
    // again by LoadAnimalsGroup.
    type.Field("slotName", &FarmSlot::slotName)
        .Field("slotType", &FarmSlot::slotType)
        .Field("slotObject", &FarmSlot::slotObject)
        .Field("productPrice", &FarmSlot::productPrice);
}

void AnimalSlotUI::Reflect(TypeInfo<AnimalSlotUI>& type)
{
    type.Field("nameText", &AnimalSlotUI::nameText)
        .Field("quantityText", &AnimalSlotUI::quantityText)
        .Field("healthBar", &AnimalSlotUI::healthBar)
        .Field("foodBar", &AnimalSlotUI::foodBar)
        .Field("sellButton", &AnimalSlotUI::sellButton)
        .Field("collectButton", &AnimalSlotUI::collectButton);
}

// Fills one row from its group and binds its buttons. Without a group it stops after storing the
// arguments, leaving texts, bars and listeners as they were.
void AnimalSlotUI::Setup(std::shared_ptr<AnimalGroup> g, AnimalFarmManager& m, int i)
{
    group = std::move(g);
    manager = &m;
    index = i;
    if (!group)
        return;
    if (Text* t = nameText.get())
        t->text = group->animalType;
    if (Text* t = quantityText.get())
        t->text = Format(Culture::PtBR(), "Qtd: {0}", group->quantity);
    if (Image* bar = healthBar.get())
        bar->fillAmount = Clamp01(group->health / 100.0f);
    const float food = Clamp01(group->foodAmount / 100.0f);
    if (Image* bar = foodBar.get())
        bar->fillAmount = food;
    // Drawing the row also moves the trough's bar in the scene, which is how a feeding becomes
    // visible there through UpdateUI. A group without a slot has no trough to move.
    if (FarmSlot* slot = m.SlotOf(group.get()))
        if (SlotBehaviour* trough = slot->slotObject.get())
            trough->SetFill(food);
    // The buttons hold the group itself: a sale elsewhere in the list moves indexes, never the group.
    Ref<AnimalFarmManager> owner(&m);
    // The listeners do not own the group; a click after it is gone finds nothing to lock and does
    // nothing.
    std::weak_ptr<AnimalGroup> weak = group;
    if (Button* sell = sellButton.get())
    {
        // Cleared first, because a second Setup on the same row would otherwise add another
        // listener and one click would run twice.
        sell->onClick.RemoveAllListeners();
        sell->onClick.AddListener(
            [owner, weak](const Variant&)
            {
                if (AnimalFarmManager* mm = owner.get())
                    if (auto gg = weak.lock())
                        mm->Sell(gg);
            });
    }
    if (Button* collect = collectButton.get())
    {
        collect->onClick.RemoveAllListeners();
        collect->onClick.AddListener(
            [owner, weak](const Variant&)
            {
                if (AnimalFarmManager* mm = owner.get())
                    if (auto gg = weak.lock())
                        mm->CollectFrom(gg);
            });
    }
}

// ---------------------------------------------------------------------------------------------------------
// Manager

void AnimalFarmManager::Reflect(TypeInfo<AnimalFarmManager>& type)
{
    type.Field("farmSlots", &AnimalFarmManager::farmSlots)
        .Field("groups", &AnimalFarmManager::groups)
        .Field("gridParent", &AnimalFarmManager::gridParent)
        .Field("rowTemplate", &AnimalFarmManager::rowTemplate)
        .Method("SaveAnimalsGroup", &AnimalFarmManager::SaveAnimalsGroup)
        .Method("UpdateUI", &AnimalFarmManager::UpdateUI);
}

void AnimalFarmManager::Awake() { instance = this; }

void AnimalFarmManager::OnDestroy()
{
    // Another manager may have taken over the instance in its own Awake; its reference must
    // survive the end of this one.
    if (instance.get() == this)
        instance = nullptr;
}

// Registers the food and day ticks once. When no clock is found, isRegistered stays false, so the
// next enable tries again.
void AnimalFarmManager::OnEnable()
{
    if (isRegistered)
        return;
    WeatherManager* clock =
        WeatherManager::Instance ? WeatherManager::Instance.get() : FindObjectOfType<WeatherManager>(true);
    if (!clock)
        return;
    // Remembered so that OnDisable unregisters from the same clock that took the ticks, even if
    // the global instance has changed since.
    clock_ = clock;
    // The object's instance id keeps the tick names of two managers apart on one clock.
    const std::string id = std::to_string(gameObject()->GetInstanceID());
    tickIDFood = "animal_food_" + id;
    tickIDDay = "animal_day_" + id;
    // The callbacks capture a reference that is checked at each tick instead of a raw this, which
    // could dangle once the manager is destroyed.
    Ref<AnimalFarmManager> self(this);
    clock->RegisterTimeTick(tickIDFood, kFoodTickMinutes,
                            [self]
                            {
                                if (AnimalFarmManager* m = self.get())
                                    m->FoodTick();
                            });
    clock->RegisterTimeTick(tickIDDay, kDayTickMinutes,
                            [self]
                            {
                                if (AnimalFarmManager* m = self.get())
                                    m->DayTick();
                            });
    isRegistered = true;
}

void AnimalFarmManager::OnDisable()
{
    WeatherManager* clock = clock_.get();
    if (!isRegistered || !clock)
        return;
    clock->UnregisterTimeTick(tickIDFood);
    clock->UnregisterTimeTick(tickIDDay);
    isRegistered = false;
}

void AnimalFarmManager::Start()
{
    // Troughs are hidden before the load, since AddGroup switches on just those that receive a
    // group.
    for (FarmSlot& slot : farmSlots)
        if (SlotBehaviour* trough = slot.slotObject.get())
            trough->gameObject()->SetActive(false);
    const std::string file = FilePath(MapName());
    // On a map without a file the scene's herd is written first, then read back by the load below.
    // If the session refuses to write, the load fails and the scene's herd stays in use.
    if (!SaveFile::FileExists(file))
        SaveAnimalsGroup();
    LoadAnimalsGroup();
}

std::string AnimalFarmManager::MapName() const
{
    FarmManager* farm = FarmManager::instance.get();
    return farm ? farm->MapFolderName() : std::string("Duver Odov");
}

std::string AnimalFarmManager::FilePath(const std::string& map) { return map + "/" + kFile; }
std::string AnimalFarmManager::Key(const std::string& map) { return map + kKeySuffix; }

std::string AnimalFarmManager::PlacementWarning(const AnimalGroup& group)
{
    return "Não há viveiros disponíveis do tipo " + group.slotType + " no mapa!";
}

void AnimalFarmManager::SaveAnimalsGroup()
{
    FarmManager* farm = FarmManager::instance.get();
    if (farm && !farm->saveRefusal().empty())
        return; // this session writes nothing: the game state says why
    const std::string map = MapName();
    // The list is written in its own order, and that order decides which slot each group gets at
    // the next load.
    if (!SaveFile::Save(FilePath(map), Key(map), groups))
        Log::Error("AnimalFarmManager: the livestock groups could not be written to " + FilePath(map));
}

// Replaces the herd with the saved one, or keeps the current list when the file cannot be read,
// then places the groups again from the first slot.
void AnimalFarmManager::LoadAnimalsGroup()
{
    const std::string map = MapName();
    // Read into a separate list, so a failed load cannot leave a half-filled herd in groups.
    std::vector<std::shared_ptr<AnimalGroup>> loaded;
    if (SaveFile::Load(FilePath(map), Key(map), loaded))
        groups = std::move(loaded);
    else
        Log::Warning("AnimalFarmManager: no livestock file for " + map + "; the scene's herd is placed");
    // A list entry that did not read leaves no hole.
    std::erase_if(groups, [](const std::shared_ptr<AnimalGroup>& g) { return !g; });
    // Slots must be empty before placement: AddGroup looks for free ones, and those still occupied
    // would be passed over.
    for (FarmSlot& slot : farmSlots)
        slot.currentGroup = nullptr;
    // Groups are placed in list order, so counting from 0 gives each placed trough its group's
    // list index.
    gpIndex = 0;
    // AddGroup can append to groups, which would break this loop. It does not here, because each g
    // is already in the list and is found there.
    for (const std::shared_ptr<AnimalGroup>& g : groups)
    {
        // Values are corrected before placement, as AddGroup already draws rows from them.
        g->Sanitize();
        AddGroup(g);
    }
    // AddGroup refreshes the list when it finds a slot; this call also covers an empty herd and
    // groups left without one.
    UpdateUI();
}

// Adds the group to the list if it is new and gives it the first free slot in list order, whatever
// the slot's type. With no slot free, the group stays in the list: it still eats, ages and can be
// sold, but has no trough.
void AnimalFarmManager::AddGroup(std::shared_ptr<AnimalGroup> group)
{
    if (!group)
        return;
    if (std::find(groups.begin(), groups.end(), group) == groups.end())
        groups.push_back(group);
    auto free = std::find_if(farmSlots.begin(), farmSlots.end(), [](const FarmSlot& s) { return s.Free(); });
    if (free == farmSlots.end())
    {
        Log::Warning(PlacementWarning(*group));
        return;
    }
    if (SlotBehaviour* trough = free->slotObject.get())
    {
        trough->animalGroupIndex = gpIndex;
        trough->foodType = group->foodType;
        trough->group = group;
        trough->gameObject()->SetActive(true);
    }
    // Set before UpdateUI, because the row finds the trough to draw by asking SlotOf for this
    // group.
    free->currentGroup = group;
    UpdateUI();
    ++gpIndex;
}

// Compares addresses, not values, so two groups with equal data stay distinct. Gives -1 for a
// group that is not listed.
int AnimalFarmManager::IndexOf(const AnimalGroup* group) const
{
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (groups[i].get() == group)
            return static_cast<int>(i);
    return -1;
}

FarmSlot* AnimalFarmManager::SlotOf(const AnimalGroup* group)
{
    // A free slot holds a null group, so without this test a null argument would match the first
    // free slot.
    if (!group)
        return nullptr;
    for (FarmSlot& slot : farmSlots)
        if (slot.currentGroup.get() == group)
            return &slot;
    return nullptr;
}

void AnimalFarmManager::FeedGroup(int index, float foodAmount, float quality)
{
    if (index < 0 || static_cast<std::size_t>(index) >= groups.size())
        return;
    groups[static_cast<std::size_t>(index)]->Feed(foodAmount, quality);
    UpdateUI();
}

// Takes one portion of food from each group. The test mirrors the one in EatOnce: at level 5 the
// result is 0 and nothing dies, at level 3 it is -2 and animals are lost. The trough bars move at
// once, while the list's rows wait for the next UpdateUI.
void AnimalFarmManager::FoodTick()
{
    for (const std::shared_ptr<AnimalGroup>& g : groups)
    {
        // The deaths are drawn only for a starving group, so a fed herd uses no random numbers.
        if (g->foodAmount - AnimalGroup::kFoodPerTick < 0.0f)
            g->EatOnce(Random::Range(1, 10));
        else
            g->EatOnce(0);
        if (FarmSlot* slot = SlotOf(g.get()))
            if (SlotBehaviour* trough = slot->slotObject.get())
                trough->SetFill(g->foodAmount / 100.0f);
    }
}

void AnimalFarmManager::DayTick()
{
    for (const std::shared_ptr<AnimalGroup>& g : groups)
        g->AgeOneDay();
    UpdateUI();
}

void AnimalFarmManager::CollectFromGroup(int index)
{
    if (index >= 0 && static_cast<std::size_t>(index) < groups.size())
        CollectFrom(groups[static_cast<std::size_t>(index)]);
}

// Empties the group's stock and pays for it, then redraws the list. The group is taken by value so
// that it stays alive throughout the call.
void AnimalFarmManager::CollectFrom(std::shared_ptr<AnimalGroup> group)
{
    if (group && group->producesGoods)
    {
        const int count = group->CollectProducts();
        const std::string text =
            Format(Culture::PtBR(), "Coletou {0} {1} do viveiro {2}", count, group->productName, group->animalType);
        Log::Info(text);
        // What is collected is sold on the spot at the slot's price per product.
        const FarmSlot* slot = SlotOf(group.get());
        // 12 products at a slot price of 3 pay 36. A group without a slot, an empty stock or a
        // price of 0 gives 0, and then the toast is shown instead of a payment.
        const int pay = slot ? count * slot->productPrice : 0;
        if (WalletSettings* ws = WalletSettings::instance.get(); ws && pay > 0)
            ws->AddMoney(pay, kSaleBuyer + group->productName);
        else
            Toast::Show(text);
    }
    UpdateUI();
}

void AnimalFarmManager::SellGroup(int index)
{
    if (index >= 0 && static_cast<std::size_t>(index) < groups.size())
        Sell(groups[static_cast<std::size_t>(index)]);
}

void AnimalFarmManager::Sell(std::shared_ptr<AnimalGroup> group)
{
    // Held by value: the caller's handle may be the list entry that the sale erases.
    const int at = IndexOf(group.get());
    // A group already sold is no longer listed, so a repeated click cannot pay for it twice.
    if (at < 0)
        return;
    // CalculateSellPrice is for one animal; at 180 each, a group of 10 brings 1800.
    const float price = group->CalculateSellPrice() * static_cast<float>(group->quantity);
    Log::Info(Format(Culture::PtBR(), "Vendeu grupo de {0} por {1}", group->animalType, price));
    // The slot is found through its currentGroup, so the trough must be detached before that
    // pointer is cleared. Clearing it makes the slot free for AddGroup.
    if (FarmSlot* slot = SlotOf(group.get()))
    {
        if (SlotBehaviour* trough = slot->slotObject.get())
        {
            trough->group.reset();
            trough->animalGroupIndex = -1;
            trough->gameObject()->SetActive(false);
        }
        slot->currentGroup = nullptr;
    }
    // The position found above still holds, as nothing in between has changed the list. Later
    // groups move down by one, so the trough indexes are refreshed right after.
    groups.erase(groups.begin() + at);
    RefreshTroughIndexes();
    // Rounded once, on the total for the group, so fractions of a single animal's price are not
    // lost per head.
    if (WalletSettings* ws = WalletSettings::instance.get())
        ws->AddMoney(money::RoundHalfEven(price), kSaleBuyer + group->animalType);
    UpdateUI();
}

void AnimalFarmManager::RefreshTroughIndexes()
{
    // A free slot has a null group, for which IndexOf gives -1.
    for (FarmSlot& slot : farmSlots)
        if (SlotBehaviour* trough = slot.slotObject.get())
            trough->animalGroupIndex = IndexOf(slot.currentGroup.get());
}

std::vector<AnimalSlotUI*> AnimalFarmManager::rows() const
{
    std::vector<AnimalSlotUI*> out;
    // References to rows that have since been destroyed are skipped, so the result may be shorter
    // than rows_.
    for (const Ref<AnimalSlotUI>& r : rows_)
        if (AnimalSlotUI* row = r.get())
            out.push_back(row);
    return out;
}

void AnimalFarmManager::UpdateUI()
{
    RectTransform* grid = gridParent.get();
    GameObject* tmpl = rowTemplate ? rowTemplate->gameObject() : nullptr;
    // Forgotten before the grid is checked, so rows() does not report old rows when there is
    // nowhere to draw.
    rows_.clear();
    if (!grid)
        return;
    // The template is handed over because it is copied again below and has to outlive the
    // clearing.
    ClearRows(*grid->transform(), tmpl);
    if (!tmpl)
        return;
    // With the template inactive, its copies start inactive too and are shown after Setup has
    // filled them.
    tmpl->SetActive(false);
    auto* tmplRt = tmpl->GetComponent<RectTransform>();
    for (std::size_t i = 0; i < groups.size(); ++i)
    {
        GameObject* copy = Instantiate(tmpl, grid->transform());
        if (auto* rt = copy->GetComponent<RectTransform>(); rt && tmplRt)
            PlaceInGrid(*rt, *tmplRt, static_cast<int>(i), 1, 6.0f);
        // The template is itself an AnimalSlotUI's object, so each copy carries that component.
        auto* row = copy->GetComponent<AnimalSlotUI>();
        row->Setup(groups[i], *this, static_cast<int>(i));
        copy->SetActive(true);
        rows_.emplace_back(row);
    }
}
