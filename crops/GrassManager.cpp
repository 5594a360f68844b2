/*
 * Keeps the map's field plants in one store, and grows, cuts, saves and draws them. slots_ holds
 * the records in the order they were added and slotOf_ finds a slot by position. current_ answers
 * nearest-plant questions, index_ the radius queries, and draw_ holds the instances grouped by
 * drawing key. Loading fills the slots first, and PlaceAll then derives the other three from them.
 * New plants wait for a rebuild of index_, which Update does after a delay and RemoveCulture at
 * once.
 */
#include "crops/GrassManager.h"

#include <algorithm>

#include "core/FarmManager.h"
#include "core/WeatherManager.h"
#include "crops/CropMeshes.h"
#include "crops/CultureFile.h"
#include "crops/CultureStages.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SaveFile.h"
#include "engine/text/Format.h"
#include "engine/text/Random.h"
#include "engine/ui/Toast.h"

using namespace engine;
using namespace CultureStages;

namespace
{
std::string PosText(const Vector3& p) { return Format("({0:F2}, {1:F2}, {2:F2})", p.x, p.y, p.z); }
} // namespace

void CultureData::Reflect(TypeInfo<CultureData>& type)
{
    type.Field("name", &CultureData::name)
        .Field("pos", &CultureData::pos)
        .Field("rot", &CultureData::rot)
        .Field("curStage", &CultureData::curStage)
        .Field("haveWeed", &CultureData::haveWeed);
}

void ::Culture::Reflect(TypeInfo<::Culture>& type)
{
    type.Field("name", &::Culture::name).Field("mesh", &::Culture::mesh).Field("material", &::Culture::material);
}

void DefaultField::Reflect(TypeInfo<DefaultField>& type)
{
    type.Field("cultureName", &DefaultField::cultureName)
        .Field("curStage", &DefaultField::curStage)
        .Field("from", &DefaultField::from)
        .Field("to", &DefaultField::to)
        .Field("weedShare", &DefaultField::weedShare)
        .Field("spacing", &DefaultField::spacing);
}

void GrassManager::Reflect(TypeInfo<GrassManager>& type)
{
    type.Field("cultures", &GrassManager::cultures)
        .Field("weedMaterial", &GrassManager::weedMaterial)
        .Field("cauleMaterial", &GrassManager::cauleMaterial)
        .Field("culturePos", &GrassManager::culturePos)
        .Field("defaultFields", &GrassManager::defaultFields)
        .Field("interval", &GrassManager::interval)
        .Field("farDistance", &GrassManager::farDistance)
        .Field("shadowDistance", &GrassManager::shadowDistance)
        .Field("canPlant", &GrassManager::canPlant)
        .Field("readTerrainPoint", &GrassManager::readTerrainPoint)
        .Field("plantPos", &GrassManager::plantPos)
        .Field("plantDepth", &GrassManager::plantDepth)
        .Method("GetCulturesVector3ClearDuplicates", &GrassManager::GetCulturesVector3ClearDuplicates);
}

// ---- life cycle ----

void GrassManager::Awake() { Instance = this; }

void GrassManager::Start() { EnsureDrawingAssets(); }

void GrassManager::OnDestroy()
{
    if (Instance.get() == this)
        Instance = nullptr;
}

void GrassManager::Update()
{
    // Plants added close together share one rebuild. The timer runs from the first change and
    // later ones do not reset it, so steady planting cannot put the rebuild off for ever.
    if (kdTreeDirty)
    {
        kdTreeUpdateTimer += Time::deltaTime;
        if (kdTreeUpdateTimer > interval)
        {
            index_.Build();
            kdTreeDirty = false;
            kdTreeUpdateTimer = 0.0f;
        }
    }
    Render();
    if (canPlant)
        DebugPlanting();
}

// The name picks the crop file's folder, so saving and loading find the same file only while it
// stays the same.
std::string GrassManager::MapName() const
{
    if (FarmManager* fm = FarmManager::instance.get())
        return fm->MapFolderName();
    Scene* scene = gameObject()->scene();
    return scene && !scene->name().empty() ? scene->name() : std::string("Duver Odov");
}

std::string GrassManager::CultureFilePath() const { return CultureFile::PathFor(MapName()); }

// ---- the store ----

GrassManager::Slot* GrassManager::SlotAt(const Vector3& pos)
{
    // The pointer leads into slots_: a later Insert can reallocate the vector and Erase can
    // compact it, so it must not be kept across either.
    std::uint32_t i = slotOf_.Find(pos);
    return i == PositionMap::kNone ? nullptr : &slots_[i];
}

const CultureData* GrassManager::Find(const Vector3& pos) const
{
    std::uint32_t i = slotOf_.Find(pos);
    return i == PositionMap::kNone ? nullptr : &slots_[i].data;
}

GrassManager::Slot* GrassManager::Insert(const CultureData& record)
{
    // The position map refuses a taken position, which keeps it to one live plant per position. It
    // is asked before the slot is added, so a refusal leaves the store unchanged.
    if (!slotOf_.Insert(record.pos, static_cast<std::uint32_t>(slots_.size())))
        return nullptr;
    // The sequence number identifies the plant in current_ and index_. Unlike the slot's index, it
    // stays the same when Compact moves the slot.
    slots_.push_back({record, nextSeq_++, true});
    ++alive_;
    return &slots_.back();
}

// Takes the plant out of the position structures but not out of draw_, so callers remove the drawn
// instance first. The slot, and any reference to its data, must not be used afterwards, because
// the call may end in Compact.
void GrassManager::Erase(Slot& slot)
{
    const Vector3 pos = slot.data.pos;
    current_.Erase(pos, slot.seq);
    index_.Remove(pos, slot.seq);
    slotOf_.Erase(pos);
    // The slot is only marked dead, since removing it from the vector would shift the indices that
    // slotOf_ holds for the slots behind it.
    slot.alive = false;
    --alive_;
    ++dead_;
    // 5000 dead slots beside 3000 live ones are compacted; beside 100000 live ones they stay. The
    // floor of 4096 spares small stores from frequent copying.
    if (dead_ > 4096 && dead_ > alive_)
        Compact();
}

// Moves the live slots together in their old order and renumbers slotOf_ to match. current_ and
// index_ go by position and sequence number, so they need no change.
void GrassManager::Compact()
{
    std::vector<Slot> kept;
    kept.reserve(alive_);
    slotOf_.Clear();
    slotOf_.Reserve(alive_);
    for (Slot& s : slots_)
        if (s.alive)
        {
            slotOf_.Insert(s.data.pos, static_cast<std::uint32_t>(kept.size()));
            kept.push_back(std::move(s));
        }
    slots_ = std::move(kept);
    dead_ = 0;
}

void GrassManager::ClearStore()
{
    // nextSeq_ is left running, so plants added after a clear do not reuse the numbers of those
    // before it.
    slots_.clear();
    slotOf_.Clear();
    alive_ = dead_ = 0;
    current_.Clear();
    index_.Reset();
    draw_.Clear();
}

std::vector<CultureData> GrassManager::Records() const
{
    std::vector<CultureData> out;
    out.reserve(alive_);
    for (const Slot& s : slots_)
        if (s.alive)
            out.push_back(s.data);
    return out;
}

// Rebuilds the derived structures from the live slots, so the slots must be complete before it is
// called.
void GrassManager::PlaceAll()
{
    current_.Clear();
    index_.Reset();
    for (const Slot& s : slots_)
        if (s.alive)
        {
            current_.Insert(s.data.pos, s.seq);
            index_.Add(s.data.pos, s.seq);
        }
    // Growth is off in the call below, so stages stay as stored and the day has no effect; 0 will
    // do without a weather manager.
    int day = WeatherManager::Instance ? WeatherManager::Instance->currentDay : 0;
    InitializeCultureMatrices(false, day);
    index_.Build();
}

void GrassManager::SetRecords(const std::vector<CultureData>& records)
{
    ClearStore();
    slots_.reserve(records.size());
    slotOf_.Reserve(records.size());
    for (const CultureData& r : records)
        if (!Insert(r))
            Log::Warning("[GrassManager] Two plants at " + PosText(r.pos) + "; the later one is dropped");
    PlaceAll();
}

void GrassManager::BuildIndex() { index_.Build(); }

std::optional<Vector3> GrassManager::FindClosestPoint(const Vector3& target, float maxDistance) const
{
    // Asks current_ and not index_, so a plant added a moment ago is found without waiting for a
    // rebuild.
    auto hit = current_.Nearest(target, maxDistance);
    return hit ? std::optional<Vector3>(hit->pos) : std::nullopt;
}

// ---- operations ----

void GrassManager::AddCulture(const Vector3& point, int stage, const std::string& name, float minDistance)
{
    // While a load is on its way the positions are not placed yet, so spacing cannot be checked.
    if (loading_ || slotOf_.Find(point) != PositionMap::kNone || current_.Nearest(point, minDistance))
        return;
    CultureData r;
    r.name = name;
    r.pos = point;
    r.curStage = stage;
    r.haveWeed = Random::value() < 0.2f;
    // The position was found free above, so Insert cannot refuse it here and s is not null.
    Slot* s = Insert(r);
    current_.Insert(point, s->seq);
    index_.Add(point, s->seq);
    // The cutters query the index: a new plant must reach it at the next rebuild.
    kdTreeDirty = true;
}

void GrassManager::EaseQuality(SeedType& tank, int stage, bool weed) const
{
    // Stages without a base, which are sown seed and stubble, leave the tank's quality as it is.
    std::optional<float> base = QualityBase(stage);
    if (!base)
        return;
    // Weeds quarter the goal: a ripe plant pulls towards 90, a weedy ripe one towards 22.5.
    float target = (weed ? 0.25f : 1.0f) * *base;
    // Closes a fixed share of the gap for each plant. The share is clamped to 0..1, so the quality
    // cannot overshoot: with a share of 0.1, a quality of 50 would move to 54 on the way to 90.
    tank.grainQuality += (target - tank.grainQuality) * Mathf::Clamp01(1.5f * kHarvestFrameSeconds);
    tank.grainQuality = Mathf::Clamp(tank.grainQuality, 0.0f, 100.0f);
}

void GrassManager::CutCultureKeepCaule(const Vector3& point, float radius, int slot, CultureHarvest* harvest)
{
    if (!harvest)
        return;
    SeedType& tank = harvest->seedType();
    const float maxStock = static_cast<float>(harvest->maxStock());
    // A full tank cuts nothing, not even unripe plants. The message appears only when canHarvest
    // turns off, so further calls stay silent until a cut turns it on again.
    if (tank.seedStock >= maxStock)
    {
        if (harvest->canHarvest())
        {
            harvest->SetCanHarvest(false);
            Toast::Show("A colheitadeira " + harvest->harvesterName() + " está cheia!", 10.0f);
        }
        return;
    }
    index_.Query(point, radius, hits_);
    if (hits_.empty())
        return;
    std::string noted = tank.seedName.value_or("");
    // An empty tank without a crop name takes the first ripe crop it meets and is bound to it from
    // then on: after a Soja plant, a Milho plant in the same pass is left standing. A tank with
    // stock but no name accepts nothing.
    bool open = noted.empty() && tank.seedStock == 0.0f;
    int cut = 0;
    for (const PointGrid::Hit& hit : hits_)
    {
        // Looked up afresh for each hit, because an Erase earlier in this loop may have moved the
        // slots.
        Slot* s = SlotAt(hit.pos);
        if (!s)
            continue;
        CultureData& r = s->data;
        const int last = GetCultureStageRange(r.name).second;
        // Unripe plants are destroyed without yield, and before the crop is compared with the
        // tank's, so this happens to other crops too.
        if (r.curStage < last)
        {
            // The drawn instance goes first: r refers into the slot, which may no longer be valid
            // after Erase.
            draw_.Remove(DrawKeyOf(r), r.pos);
            Erase(*s);
            continue;
        }
        // Stubble has been cut already: it yields nothing more.
        if (r.curStage >= kCornStalk)
            continue;
        if (!open && (noted.empty() || !SameCrop(noted, r.name)))
            continue;
        float free = maxStock - tank.seedStock;
        if (free <= 0.0f)
            break;
        // Weeds replace the stage's amount: a ripe plant counts 2 instead of 5.
        float amount = r.haveWeed ? 2.0f : GET_AMOUNT_BY_STAGE(r.curStage);
        harvest->AnimCultures(slot, GetMaterialStageOffset(r.curStage));
        EaseQuality(tank, r.curStage, r.haveWeed);
        // Limited to the free space, so the last plant fills the tank without passing maxStock.
        tank.seedStock += std::min(amount * 40.0f * kHarvestFrameSeconds, free);
        if (open)
        {
            tank.seedName = r.name;
            noted = r.name;
            open = false;
        }
        // The instance is filed under a key that includes the stage, so it has to be removed
        // before curStage changes and added again afterwards.
        draw_.Remove(DrawKeyOf(r), r.pos);
        r.curStage = StalkStageOf(r.name);
        // The stubble is drawn upright in the planted rotation, whatever bend the plant had.
        draw_.Add(DrawKeyOf(r), r.pos, Quaternion::Euler(270.0f, 0.0f, 0.0f), GetCultureSizeBStage(r.curStage));
        ++cut;
        if (tank.seedStock >= maxStock)
            break;
    }
    if (cut > 0)
    {
        // This is set even when the last plant filled the tank, so the next call finds canHarvest
        // on and shows the full-tank message once.
        harvest->SetCanHarvest(true);
        kdTreeDirty = true;
    }
}

std::optional<CultureHarvestData> GrassManager::RemoveCulture(const Vector3& point, float radius, int slot,
                                                              CultureHarvest* harvest, ParticleSystem* emitter,
                                                              bool removeCaules)
{
    CultureHarvestData result;
    index_.Query(point, radius, hits_);
    bool canFillSeed = false;
    Vector2 offset(0.1f, 0.0f);
    if (harvest && !hits_.empty())
        if (const CultureData* first = Find(hits_.front().pos))
        {
            SeedType& tank = harvest->seedType();
            const std::string& name = GetCultureNameByStage(first->curStage);
            std::string held = tank.seedName.value_or("");
            // The first hit alone decides for the whole call. A tank with 10 or less in stock
            // changes over to the new crop: 8 of Milho becomes a Soja tank at a Soja plant, while
            // 11 of Milho stays closed to it.
            if (held.empty() || SameCrop(held, name) || tank.seedStock <= 10.0f)
            {
                canFillSeed = true;
                tank.seedName = name;
                offset = GetMaterialStageOffset(first->curStage);
            }
        }
    Log::Info(Format("canFillSeed: {0}", canFillSeed));
    if (canFillSeed)
        harvest->AnimCultures(slot, offset);
    // No value means the tank was full and nothing was removed. A query that finds no plant
    // returns a result with an empty name and amount 0 instead.
    if (harvest && harvest->seedType().seedStock >= static_cast<float>(harvest->maxStock()))
    {
        if (canFillSeed)
        {
            harvest->SetCanHarvest(false);
            Toast::Show("The harvest is Full");
        }
        return std::nullopt;
    }
    // Taken before the loop, so stubble that is left standing counts too: five hits with two
    // stubbles still report 5.
    const auto found = static_cast<std::int32_t>(hits_.size());
    for (const PointGrid::Hit& hit : hits_)
    {
        Slot* s = SlotAt(hit.pos);
        if (!s)
            continue;
        CultureData& r = s->data;
        // Stubble is left standing for the plough; the plants already taken stay counted.
        if (r.curStage >= kCornStalk && !removeCaules)
            continue;
        if (emitter)
            emitter->Play();
        result = {r.name, found};
        draw_.Remove(DrawKeyOf(r), r.pos);
        // QualityBase doubles as the test for a yield: sown seed and stubble have no base and add
        // no stock when they are removed.
        if (harvest && canFillSeed && QualityBase(r.curStage))
        {
            SeedType& tank = harvest->seedType();
            EaseQuality(tank, r.curStage, r.haveWeed);
            tank.seedStock += r.haveWeed ? 2.0f : GET_AMOUNT_BY_STAGE(r.curStage);
        }
        Erase(*s);
    }
    // Rebuilt at once instead of by the timer, which also brings in plants added since the last
    // build.
    index_.Build();
    return result;
}

void GrassManager::ClearWeed(const Vector3& point, float radius)
{
    index_.Query(point, radius, hits_);
    for (const PointGrid::Hit& hit : hits_)
        if (Slot* s = SlotAt(hit.pos))
            s->data.haveWeed = false;
}

void GrassManager::ResetCultureRotation(const Vector3& point, float radius, const Quaternion& rotation,
                                        const Vector3& flatten)
{
    index_.Query(point, radius, hits_);
    for (const PointGrid::Hit& hit : hits_)
    {
        Slot* s = SlotAt(hit.pos);
        // Stubble, at stages 16 and 17, is not bent.
        if (!s || s->data.curStage > 15)
            continue;
        CultureData& r = s->data;
        // The bend is applied first and then turned by the given rotation, so plants lean in line
        // with the wheel or walker. It replaces the old rotation instead of adding to it, so a
        // second pass with the same heading gives the same pose.
        Quaternion q = rotation * Quaternion::Euler(flatten);
        // Stored in the record as well, so the bend survives a save and a rebuild of the drawing.
        r.rot = q.eulerAngles();
        draw_.Replace(DrawKeyOf(r), r.pos, q, GetCultureSizeBStage(r.curStage));
    }
}

// Refills draw_ from the live slots. With cultureGrowth on, each call also moves the plants
// through one midnight, so it must be made once per day.
void GrassManager::InitializeCultureMatrices(bool cultureGrowth, int currentDay)
{
    draw_.Clear();
    CultureDrawKey lastKey;
    // No key has been looked up yet; the test below treats a negative id as a miss, so the first
    // plant sets lastKey.
    int lastId = -1;
    for (Slot& s : slots_)
    {
        if (!s.alive)
            continue;
        CultureData& r = s.data;
        if (cultureGrowth)
            r.curStage = GrowStage(r.name, r.curStage, currentDay);
        // Neighbouring records mostly share a key: skip the look-up then.
        if (lastId < 0 || lastKey.stage != r.curStage || lastKey.weed != r.haveWeed || lastKey.name != r.name)
        {
            lastKey = {r.name, r.curStage, r.haveWeed};
            lastId = draw_.KeyId(lastKey);
        }
        // Plants of size 0, such as sown seed, are added too; CollectDraws leaves their keys out.
        draw_.Add(lastId, r.pos, Quaternion::Euler(r.rot), GetCultureSizeBStage(r.curStage));
    }
}

// ---- the crop file ----

bool GrassManager::SaveCultureData()
{
    Log::Info("Try to save");
    // Records() skips dead slots, so the file holds only live plants. CreateDefaultCultures relies
    // on the result to know whether there is a file to read back.
    if (!SaveFile::SaveJson(CultureFilePath(), CultureFile::kKey, CultureFile::Encode(Records())))
        return false;
    Log::Info("Cultures Saved");
    return true;
}

Routine GrassManager::LoadCulture()
{
    const std::string file = CultureFilePath();
    if (!SaveFile::FileExists(file))
    {
        // AutoPlanter reads this flag, which stays set while the default fields are saved and
        // loaded back.
        startedWithoutFile_ = true;
        // With defaults to sow, loadDone_ stays false here; CreateDefaultCultures or the load it
        // starts sets it once the plants are placed.
        if (!culturePos.empty() || !defaultFields.empty())
            StartCoroutine(CreateDefaultCultures("Soja", 7));
        else
            loadDone_ = true;
        Log::Info("Not to load on cultures!");
        co_return;
    }
    Log::Info("Try load cultures");
    Json value;
    std::string error;
    std::optional<std::vector<CultureData>> records;
    if (SaveFile::LoadJson(file, CultureFile::kKey, value))
        records = CultureFile::Decode(value, error);
    else
        error = "the file cannot be read or has no \"Cultures\"";
    // An unreadable file and one that fails to decode both end here. startedWithoutFile_ is not
    // set, so a damaged file does not count as a new map.
    if (!records)
    {
        // Keep the damaged file for the player; the map starts without crops and the next save writes anew.
        if (SaveFile::FileExists(file))
            SaveFile::RenameFile(file, file + ".corrupt");
        Log::Warning("[GrassManager] " + file + ": " + error + "; the map starts without crops");
        ClearStore();
        loadDone_ = true;
        co_return;
    }
    ClearStore();
    // From here until PlaceAll the slots are filled but current_ is empty. The flag makes
    // AddCulture refuse plants meanwhile, as its spacing check would find no neighbours.
    loading_ = true;
    for (const CultureData& r : *records)
        if (!Insert(r))
            Log::Warning("[GrassManager] Two plants at " + PosText(r.pos) + " in " + file +
                         "; the later one is dropped");
    co_await WaitForSeconds(0.5f);
    PlaceAll();
    loading_ = false;
    loadDone_ = true;
}

// The name is taken by value so that it lives in the coroutine's frame; a reference to the
// caller's temporary would dangle after the first wait.
Routine GrassManager::CreateDefaultCultures(std::string cultureName, int curStage)
{
    loading_ = true;
    for (const Vector3& p : culturePos)
    {
        CultureData r;
        r.name = cultureName;
        r.pos = p;
        r.curStage = curStage;
        Insert(r); // a position listed twice keeps its first record
    }
    LayerMask ground;
    if (FarmManager* fm = FarmManager::instance.get())
        ground = fm->terrainLayer;
    for (const DefaultField& f : defaultFields)
    {
        // Written as a negation so that a NaN spacing is refused too, which a plain "less than"
        // would let through.
        if (!(f.spacing >= 0.25f))
        {
            Log::Warning("[GrassManager] A default field's spacing is below 0.25 m; it is left bare");
            continue;
        }
        // The two corners may be given in any order.
        float x0 = std::min(f.from.x, f.to.x), x1 = std::max(f.from.x, f.to.x);
        float z0 = std::min(f.from.z, f.to.z), z1 = std::max(f.from.z, f.to.z);
        // A 10 m side at a spacing of 3 m gives 3 whole steps and so four plants, at 0, 3, 6 and 9
        // m.
        const int nx = static_cast<int>((x1 - x0) / f.spacing), nz = static_cast<int>((z1 - z0) / f.spacing);
        for (int i = 0; i <= nx; ++i)
            for (int k = 0; k <= nz; ++k)
            {
                // In the weed scatter below, grid place (2, 1) scores (74 + 61) % 100 = 35, so it
                // has weeds at a share of 0.4 but not at 0.3.
                CultureData r;
                r.name = f.cultureName;
                r.curStage = f.curStage;
                r.pos = {x0 + static_cast<float>(i) * f.spacing, f.from.y, z0 + static_cast<float>(k) * f.spacing};
                // A fixed scatter, not a draw: the map starts the same way every time.
                r.haveWeed = static_cast<float>((i * 37 + k * 61) % 100) < f.weedShare * 100.0f;
                // The ray runs from 200 m above the field's height to 200 m below it.
                RayHit hit;
                if (Physics::Raycast(r.pos + Vector3(0.0f, 200.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit, 400.0f,
                                     ground))
                    r.pos.y = hit.point.y;
                // The position is the store's key, so the height has to be settled before this.
                // Where two default fields meet at the same point, the earlier plant stays.
                Insert(r);
            }
    }
    co_await NextFrame{};
    bool saved = SaveCultureData();
    co_await WaitForSeconds(1.0f);
    if (saved)
    {
        // LoadCulture raises the flag again itself. Reading the new file back sends a first start
        // through the same path as later ones.
        loading_ = false;
        co_await LoadCulture();
        co_return;
    }
    // Without a file the load would plant the defaults again and again: place them from memory.
    PlaceAll();
    loading_ = false;
    loadDone_ = true;
}

void GrassManager::GetCulturesVector3ClearDuplicates()
{
    const std::size_t before = alive_;
    std::vector<CultureData> kept;
    kept.reserve(alive_);
    PointGrid keptGrid(1.0f);
    std::uint32_t n = 0;
    for (const Slot& s : slots_)
    {
        if (!s.alive)
            continue;
        // Compared only with plants already kept, in store order: of plants at 0, 0.8 and 1.6 m
        // the second goes, and the third stays because its close neighbour is no longer there.
        if (auto near = keptGrid.Nearest(s.data.pos, 1.0f))
        {
            Log::Info(Format("Removida planta próxima: {0} -> perto de {1}", PosText(s.data.pos), PosText(near->pos)));
            continue;
        }
        keptGrid.Insert(s.data.pos, n++);
        kept.push_back(s.data);
    }
    SetRecords(kept);
    Toast::Show(Format("Foram removidas {0} plantas próximas.", static_cast<long long>(before - alive_)));
}

// ---- drawing ----

void GrassManager::EnsureDrawingAssets()
{
    // Runs at the start and again in each Render, but fills only what is missing, so assets
    // assigned in between are kept.
    if (cultures.empty())
        return;
    ::Culture& c = cultures.front();
    if (!c.mesh)
        c.mesh = CropMeshes::Make(false);
    // A mesh named "crop" gets the built-in cards for the distance; any other mesh serves at both
    // distances.
    if (!farMesh_)
        farMesh_ = c.mesh->name == "crop" ? CropMeshes::Make(true) : c.mesh;
    if (c.material && !c.material->GetTexture("_MainTex"))
        c.material->SetTexture("_MainTex", CropMeshes::MakeStageAtlas());
}

const MaterialPropertyBlock& GrassManager::StageBlock(int stage)
{
    // Each stage's block is filled on first use and then reused by later frames.
    auto [it, added] = stageBlocks_.try_emplace(stage);
    if (added)
    {
        Vector2 o = GetMaterialStageOffset(stage);
        it->second.SetVector("_Offset", {o.x, o.y, 0.0f, 0.0f});
        // Our lit shader reads the atlas cell through the main texture's scale and offset.
        it->second.SetVector("_MainTex_ST", {0.25f, 0.25f, o.x, o.y});
    }
    return it->second;
}

void GrassManager::CollectDraws(const Frustum& frustum, const Vector3& cameraPos,
                                std::vector<CropDrawState::Draw>& out) const
{
    draw_.Collect(
        frustum, cameraPos, farDistance, shadowDistance,
        [](const CultureDrawKey& k) { return GetCultureSizeBStage(k.stage) > 0.0f; }, out);
}

long long GrassManager::TrianglesOf(const std::vector<CropDrawState::Draw>& draws) const
{
    // This repeats the mesh and sub-mesh choice made in Render, so the two have to change
    // together.
    if (cultures.empty() || !cultures.front().mesh)
        return 0;
    long long tris = 0;
    for (const CropDrawState::Draw& d : draws)
    {
        const Mesh& m = d.far && farMesh_ ? *farMesh_ : *cultures.front().mesh;
        const CultureDrawKey& k = draw_.KeyOf(d.key);
        int sub = k.stage == kCornStalk ? 2 : (k.stage == kOtherStalk ? 3 : 0);
        // A sub-mesh with 24 indices has 8 triangles, so 100 instances of it count 800.
        if (sub < m.subMeshCount())
            tris += static_cast<long long>(m.GetTriangles(sub).size() / 3) * d.count;
        if (k.weed && m.subMeshCount() > 1)
            tris += static_cast<long long>(m.GetTriangles(1).size() / 3) * d.count;
    }
    return tris;
}

void GrassManager::Render()
{
    // Tested first, so a map without plants does not log the missing drawing template.
    if (alive_ == 0)
        return;
    if (cultures.empty())
    {
        Log::Error("cultures base is empty, need create this on inspector");
        return;
    }
    Camera* cam = Camera::main();
    if (!cam)
        return;
    EnsureDrawingAssets();
    const ::Culture& c = cultures.front();
    // Projection times view gives planes in world space, the space the plants' positions are in.
    Frustum frustum = Frustum::FromMatrix(cam->projectionMatrix() * cam->worldToCameraMatrix());
    CollectDraws(frustum, cam->transform()->position(), draws_);
    const int layer = gameObject()->layer;
    for (const CropDrawState::Draw& d : draws_)
    {
        const CultureDrawKey& k = draw_.KeyOf(d.key);
        std::shared_ptr<const Mesh> mesh = d.far && farMesh_ ? farMesh_ : c.mesh;
        std::shared_ptr<const InstanceBuffer> buffer = draw_.Buffer(d.chunk, d.key);
        const Bounds& bounds = draw_.ChunkBounds(d.chunk);
        // Stage 16 draws sub-mesh 2, stage 17 sub-mesh 3, and the other stages share sub-mesh 0
        // and differ by their atlas cell.
        int sub = k.stage == kCornStalk ? 2 : (k.stage == kOtherStalk ? 3 : 0);
        if (sub < mesh->subMeshCount())
        {
            // Stubble and weeds share one plain property block; only growing stages need a block
            // with an atlas cell.
            bool stalk = sub >= 2;
            Graphics::DrawMeshInstancedProcedural(mesh, sub, stalk ? cauleMaterial : c.material, bounds, buffer,
                                                  d.count, stalk ? &weedPropBlock_ : &StageBlock(k.stage), d.shadows,
                                                  layer);
        }
        else if (std::find(warnedKeys_.begin(), warnedKeys_.end(), d.key) == warnedKeys_.end())
        {
            // Remembering the key limits this to one warning per key instead of one per frame.
            warnedKeys_.push_back(d.key);
            Log::Warning(Format("Submesh {0} não existe no mesh para curStage {1}", sub, k.stage));
        }
        // Weeds are a second draw over the same instances, so they stand exactly where the crop
        // does.
        if (k.weed && mesh->subMeshCount() > 1)
            Graphics::DrawMeshInstancedProcedural(mesh, 1, weedMaterial, bounds, buffer, d.count, &weedPropBlock_,
                                                  d.shadows, layer);
    }
}

void GrassManager::DebugPlanting()
{
    Transform* reader = readTerrainPoint.get();
    FarmManager* fm = FarmManager::instance.get();
    if (!reader || !fm)
        return;
    RayHit hit;
    const Vector3 down(0.0f, -1.0f, 0.0f);
    // plantDepth serves as the distance to move between plantings: at 0.5, a step of 0.3 m plants
    // nothing. lastPos changes only on planting, so small steps add up.
    if (!Physics::Raycast(reader->position(), down, hit, 3.0f, fm->terrainLayer) ||
        Vector3::Distance(hit.point, lastPos) <= plantDepth)
        return;
    lastPos = hit.point;
    for (const Ref<Transform>& t : plantPos)
    {
        Transform* p = t.get();
        RayHit h;
        // Rounding x and z up puts plants on whole metres, 12.3 becoming 13, so a second pass over
        // level ground meets the same spots and AddCulture refuses them.
        if (p && Physics::Raycast(p->position(), down, h, 3.0f, fm->terrainLayer))
            AddCulture({std::ceil(h.point.x), h.point.y, std::ceil(h.point.z)}, 3, "CultureBase", 0.5f);
    }
}
