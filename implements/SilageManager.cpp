/*
 * Keeps forage piles as two linked sets: records in silageMaps, keyed by exact position, and scene
 * objects in silageVisual, each paired with its record. Trailer drops come in through
 * GenerateFillPlaneVisual and AddSilage, loader portions through AddSilageAmount, and
 * TakeSilageAmount takes forage out again. The record is changed first, then ShowFill or
 * ShowMaterial redraws the object from it. Adopt swaps in another dictionary, so it first drops
 * the objects and the loader pile tied to the old one.
 */
#include "implements/SilageManager.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Resources.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Toast.h"

using namespace engine;

namespace
{
std::string PointText(const Vector3& p)
{
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

// fmod keeps the sign of its input, so a negative remainder is moved up one turn: -30 becomes 330,
// while 725 becomes 5.
float Positive360(float deg)
{
    float d = std::fmod(deg, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
}
} // namespace

void SilageManager::Reflect(TypeInfo<SilageManager>& type)
{
    type.Field("silagePrefab", &SilageManager::silagePrefab)
        .Field("fixedAmount", &SilageManager::fixedAmount)
        .Field("SilageMaterial_Stage1", &SilageManager::SilageMaterial_Stage1)
        .Field("SilageMaterial_Stage2", &SilageManager::SilageMaterial_Stage2)
        .Field("SilageMaterial_Stage3", &SilageManager::SilageMaterial_Stage3)
        .Field("LonaMaterial", &SilageManager::LonaMaterial)
        .Field("SilageLayers", &SilageManager::SilageLayers)
        .Field("covered", &SilageManager::covered)
        .Method("CoverSilageMenuToggle", &SilageManager::CoverSilageMenuToggle)
        .Method("IncrementSilageStage", &SilageManager::IncrementSilageStage);
}

void SilageManager::Awake()
{
    Instance = this;
    // The template is hidden here, which is why AddVisual has to switch its copies on.
    if (GameObject* prefab = silagePrefab ? silagePrefab->gameObject() : nullptr)
        prefab->SetActive(false);
}

void SilageManager::OnDestroy()
{
    // Only the registered manager clears the pointer, so one that woke later and took its place
    // stays registered.
    if (Instance.get() == this)
        Instance = nullptr;
}

// The old objects and the loader's current pile are dropped before the swap, so no link to a
// record of the old dictionary remains. A null dictionary becomes an empty one, since the other
// methods use silageMaps without a check.
void SilageManager::Adopt(std::shared_ptr<SilageDictionary> maps, bool buildVisuals)
{
    for (Pile& p : silageVisual)
        if (Renderer* r = p.visual.get())
            engine::Destroy(r->gameObject());
    silageVisual.clear();
    currentSilageVisual = nullptr;
    currentSilageMap = nullptr;
    silageMaps = maps ? std::move(maps) : std::make_shared<SilageDictionary>();
    if (buildVisuals)
        LoadSilagesVisual();
}

// The limits are exclusive: with steps of 0.1 from 0, a pile at 0.2 still has the first material,
// at 0.3 the second, and one at exactly 0.5 the third.
const std::shared_ptr<Material>& SilageManager::MaterialFor(const SilageMap& pile) const
{
    if (pile.isCoveredWithLiner)
        return LonaMaterial;
    if (pile.fermentationStage < 0.25f)
        return SilageMaterial_Stage1;
    if (pile.fermentationStage < 0.5f)
        return SilageMaterial_Stage2;
    return SilageMaterial_Stage3;
}

// Height grows linearly with the amount: with a template 2 high and fixedAmount 100, an amount of
// 25 gives 0.5. A fixedAmount of zero or less gives the full height and avoids the division.
float SilageManager::HeightFor(float amount) const
{
    const float full = silagePrefab ? silagePrefab->transform()->localScale().y : 1.0f;
    return fixedAmount > 0.0f ? full * amount / fixedAmount : full;
}

Vector3 SilageManager::FreeKey(Vector3 pos) const
{
    // Keys are exact positions: a second pile on the very same point sits a float step aside.
    while (silageMaps->count(pos) != 0)
        pos.x = std::nextafter(pos.x, pos.x + 1.0f);
    return pos;
}

// Assigning through the key would replace a record already there, so callers pass a position from
// FreeKey. worldPosition repeats the key because TakeSilageAmount later erases by it.
std::shared_ptr<SilageMap> SilageManager::NewRecord(const std::string& name, const Vector3& pos, const Quaternion& rot,
                                                    float amount)
{
    auto record = std::make_shared<SilageMap>();
    record->silageName = name;
    record->worldPosition = pos;
    const Vector3 e = rot.eulerAngles();
    record->worldRotation = {Positive360(e.x), Positive360(e.y), Positive360(e.z)};
    record->amount = amount;
    (*silageMaps)[pos] = record;
    return record;
}

// The record must not be null. The returned reference points into silageVisual, so it holds only
// until the list next grows or loses a pile. Without a template the pile is still listed, but with
// no object.
SilageManager::Pile& SilageManager::AddVisual(std::shared_ptr<SilageMap> record, const Quaternion& rot)
{
    Pile pile{nullptr, std::move(record)};
    if (Renderer* prefab = silagePrefab.get())
    {
        GameObject* copy = Instantiate(prefab->gameObject(), pile.record->worldPosition, rot, transform());
        copy->SetName("Silagem");
        copy->SetActive(true);
        pile.visual = copy->GetComponent<Renderer>();
    }
    else
        Log::Warning("SilageManager: sem modelo de silagem; a pilha fica só no jogo salvo.");
    silageVisual.push_back(pile);
    ShowFill(silageVisual.back());
    ShowMaterial(silageVisual.back());
    return silageVisual.back();
}

// The argument is tested too, because a pile listed without an object would otherwise match a null
// query.
SilageManager::Pile* SilageManager::Find(const Renderer* visual)
{
    for (Pile& p : silageVisual)
        if (visual && p.visual.get() == visual)
            return &p;
    return nullptr;
}

std::shared_ptr<SilageMap> SilageManager::RecordOf(const Renderer* pile) const
{
    for (const Pile& p : silageVisual)
        if (pile && p.visual.get() == pile)
            return p.record;
    return nullptr;
}

void SilageManager::ShowFill(Pile& pile) const
{
    Renderer* r = pile.visual.get();
    if (!r || !pile.record)
        return;
    // A skinned model shows its fill as blend shape 0 in percent, 40 of 50 giving 80, and keeps
    // its scale; other models are stretched in y.
    if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(r))
    {
        skinned->SetBlendShapeWeight(0, fixedAmount > 0.0f ? pile.record->amount / fixedAmount * 100.0f : 100.0f);
        return;
    }
    Vector3 s = r->transform()->localScale();
    s.y = HeightFor(pile.record->amount);
    r->transform()->SetLocalScale(s);
}

// An unset stage material leaves the renderer with the one it has.
void SilageManager::ShowMaterial(const Pile& pile) const
{
    if (Renderer* r = pile.visual.get(); r && pile.record)
        if (const std::shared_ptr<Material>& m = MaterialFor(*pile.record))
            r->SetSharedMaterial(m);
}

void SilageManager::GenerateFillPlaneVisual(Vector3 RayDropPoint, const std::string& seedName, float dropAmount)
{
    RayHit hit;
    // The ray starts at the drop point itself and looks only at SilageLayers; the point it hits
    // becomes the pile's key.
    if (!Physics::Raycast(RayDropPoint, Vector3::down(), hit, kRayLength, SilageLayers))
        return;
    if (dropAmount <= 0.0f)
        return;
    // A drop on the exact point of a pile of the same product tops that pile up; the rest starts a new pile
    // beside it, so no forage is lost.
    if (auto it = silageMaps->find(hit.point); it != silageMaps->end() && it->second &&
                                               it->second->silageName.value_or("") == seedName &&
                                               it->second->amount < fixedAmount)
    {
        // With fixedAmount 100, a drop of 250 on a pile holding 80 adds 20 here and leaves 230,
        // which the loop below lays as 100, 100 and 30.
        const float fits = std::min(dropAmount, fixedAmount - it->second->amount);
        it->second->amount += fits;
        for (Pile& p : silageVisual)
            if (p.record == it->second)
                ShowFill(p);
        dropAmount -= fits;
        if (dropAmount <= 0.0f)
            return;
    }
    // A pile holds at most a full pile: more makes more piles side by side (each routine's record exists as
    // soon as it starts, so the next one finds its key taken).
    while (dropAmount > 0.0f)
    {
        const float part = std::min(dropAmount, fixedAmount > 0.0f ? fixedAmount : dropAmount);
        StartCoroutine(AddSilage(seedName, hit.point, Quaternion::identity(), part));
        dropAmount -= part;
    }
}

// The record gets its whole amount at once and only the object's height grows, so a scoop or a
// save in between meets the real amount. The arguments are taken by value because the routine
// outlives the call that started it.
Routine SilageManager::AddSilage(std::string name, Vector3 pos, Quaternion rot, float amount)
{
    Pile& made = AddVisual(NewRecord(name, FreeKey(pos), rot, std::min(amount, fixedAmount)), rot);
    // The reference made points into silageVisual, which other drops and scoops can change while
    // this routine waits, so from then on the pile is reached through this Ref and Find.
    Ref<Renderer> visual = made.visual;
    const float target = HeightFor(made.record->amount);
    // Skinned models skip the rise, as AddVisual has already set their blend shape. The others
    // start flat; at 50 units a second and 0.02 s a frame, a step adds at most 1.
    if (Renderer* r = visual.get(); r && !dynamic_cast<SkinnedMeshRenderer*>(r))
    {
        Vector3 s = r->transform()->localScale();
        s.y = 0.0f;
        r->transform()->SetLocalScale(s);
        // The object is fetched anew each frame, as a scoop may have emptied and destroyed it. A
        // top-up that has already lifted it past the target ends the rise too.
        while (Renderer* v = visual.get())
        {
            Vector3 cur = v->transform()->localScale();
            if (cur.y >= target)
                break;
            cur.y = Mathf::MoveTowards(cur.y, target, kGrowRate * Time::deltaTime);
            v->transform()->SetLocalScale(cur);
            co_await NextFrame{};
        }
    }
    // The pile may have been topped up or scooped meanwhile: it shows what its record holds.
    if (Pile* p = Find(visual.get()))
        ShowFill(*p);
}

void SilageManager::AddSilageAmount(const std::string& name, Vector3 pos, Quaternion rot, float addAmount)
{
    (void)rot; // loader piles lie flat
    if (addAmount <= 0.0f)
        return;
    RayHit hit;
    // Starting 2 above pos also finds ground lying slightly higher than the given point; 8 of the
    // ray's 10 remain below it.
    if (!Physics::Raycast(pos + Vector3::up() * 2.0f, Vector3::down(), hit, kRayLength, SilageLayers))
    {
        Log::Warning("AddSilageAmount: Raycast não encontrou chão para silagem na posição " + PointText(pos));
        return;
    }
    Pile* pile = Find(currentSilageVisual.get());
    // A new pile is begun when the current one is not in the list, is full, or its object and
    // record do not belong together. It starts at 0, so the addition below serves new and old
    // piles alike.
    if (!pile || !currentSilageMap || pile->record != currentSilageMap || currentSilageMap->amount >= fixedAmount)
    {
        pile = &AddVisual(NewRecord(name, FreeKey(hit.point), Quaternion::identity(), 0.0f), Quaternion::identity());
        currentSilageVisual = pile->visual;
        currentSilagePos = pile->record->worldPosition;
        currentSilageMap = pile->record;
    }
    // With fixedAmount 100, a pile at 95 given 10 ends at 100. Being full, it is then released as
    // the current pile, and the next portion opens another.
    currentSilageMap->amount = std::min(fixedAmount, currentSilageMap->amount + addAmount);
    ShowFill(*pile);
    if (currentSilageMap->amount >= fixedAmount)
    {
        currentSilageVisual = nullptr;
        currentSilageMap = nullptr;
    }
}

// Returns less than asked when the pile holds less: 30 asked of a pile with 20 gives 20 and
// removes it. An unknown or null object, or an amount of zero or less, gives 0 and changes
// nothing.
float SilageManager::TakeSilageAmount(Renderer* visual, float amount)
{
    auto it = std::find_if(silageVisual.begin(), silageVisual.end(),
                           [&](const Pile& p) { return visual && p.visual.get() == visual; });
    if (it == silageVisual.end() || !it->record || amount <= 0.0f)
        return 0.0f;
    const float taken = std::min(amount, it->record->amount);
    it->record->amount -= taken;
    if (it->record->amount > 0.0f)
    {
        ShowFill(*it);
        return taken;
    }
    // Emptied: the record leaves the save and the object the world, so no later pile resolves to it.
    silageMaps->erase(it->record->worldPosition);
    // Clears the loader's link as well, so the current pile does not name a record that has left
    // the dictionary.
    if (currentSilageMap == it->record)
    {
        currentSilageVisual = nullptr;
        currentSilageMap = nullptr;
    }
    engine::Destroy(visual->gameObject());
    // Erased last, because the record behind this iterator is still read above for the key and the
    // comparison.
    silageVisual.erase(it);
    return taken;
}

// This only adds objects, so the list must be empty beforehand, as Adopt leaves it; otherwise
// piles would be shown twice.
void SilageManager::LoadSilagesVisual()
{
    // One uncovered pile makes this false, and so does an empty dictionary; a partly covered save
    // is therefore covered as a whole by the first press.
    bool allCovered = !silageMaps->empty();
    for (const auto& [key, record] : *silageMaps)
    {
        if (!record)
            continue;
        // The key is where the pile lies; the record follows it.
        record->worldPosition = key;
        AddVisual(record, Quaternion::Euler(record->worldRotation));
        allCovered = allCovered && record->isCoveredWithLiner;
    }
    // The toggle starts where the loaded piles are, so the first press does what it says.
    covered = allCovered;
}

void SilageManager::IncrementSilageStage()
{
    // Stages advance through the dictionary, so records without an object ferment too, and the
    // clamp holds them at 1. Objects are repainted afterwards, when MaterialFor sees the new
    // stage.
    for (const auto& [key, record] : *silageMaps)
        if (record)
            record->fermentationStage = Mathf::Clamp01(record->fermentationStage + kFermentStep);
    for (const Pile& p : silageVisual)
    {
        ShowMaterial(p);
        if (p.record && p.visual)
            if (const std::shared_ptr<Material>& m = MaterialFor(*p.record))
                Log::Info("Mat atualizado: " + m->name);
    }
}

void SilageManager::CoverSilageMenuToggle()
{
    covered = !covered;
    CoverSilage(covered);
    Toast::Show(covered ? "As silagens foram cobertas!" : "As silagens foram descobertas!");
}

// Every record gets the same state, so a mixed set ends alike. Uncovering brings back the material
// of the current stage, which kept rising under the cover.
void SilageManager::CoverSilage(bool state)
{
    for (const auto& [key, record] : *silageMaps)
        if (record)
            record->isCoveredWithLiner = state;
    for (const Pile& p : silageVisual)
        ShowMaterial(p);
}

// Takes the first match in list order, not the nearest, and measures height differences as well.
Renderer* SilageManager::GetRendererAtPosition(Vector3 pos) const
{
    for (const Pile& p : silageVisual)
        if (Renderer* r = p.visual.get(); r && r->gameObject()->activeInHierarchy() &&
                                          Vector3::Distance(r->transform()->position(), pos) <= kSameSpot)
            return r;
    return nullptr;
}

// 350 becomes -10 and stays, while 200 becomes -160 and is clamped to -45. Without the wrap, a
// slight backward tilt given as 350 would come out as 45.
float SilageManager::AdjustAngle(float angle)
{
    float a = std::fmod(angle, 360.0f);
    if (a > 180.0f)
        a -= 360.0f;
    else if (a < -180.0f)
        a += 360.0f;
    return std::clamp(a, -45.0f, 45.0f);
}

Quaternion SilageManager::GetLimitedGroundRotation(const Quaternion& rotation)
{
    const Vector3 e = rotation.eulerAngles();
    return Quaternion::Euler(AdjustAngle(e.x), e.y, AdjustAngle(e.z));
}
