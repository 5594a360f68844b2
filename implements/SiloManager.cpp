/*
 * Keeps a silo's product stocks and moves grain in and out of them. TrailerEntered records the
 * trailer in the bay and opens the panel, OnGrainSelected stores an entry index and flips pouring,
 * and Update then runs StockDown each frame while pouring is on. StockUp is the way in and creates
 * an entry for a product the silo does not have yet. Buttons and seedTypes are matched by index
 * alone, so the order of the list matters.
 */
#include "implements/SiloManager.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/text/Format.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "implements/TrailerImplementStats.h"
#include "implements/Trailler_Quorvane.h"

using namespace engine;

void SiloManager::Reflect(TypeInfo<SiloManager>& type)
{
    type.Field("guid", &SiloManager::guid)
        .Field("_name", &SiloManager::_name)
        .Field("isOwner", &SiloManager::isOwner)
        .Field("seedTypes", &SiloManager::seedTypes)
        .Field("maxProductAmount", &SiloManager::maxProductAmount)
        .Field("deployFillPlane", &SiloManager::deployFillPlane)
        .Field("canvasGroup", &SiloManager::canvasGroup)
        .Field("buttonsGrainSelect", &SiloManager::buttonsGrainSelect)
        .Method("OnGrainSelected", &SiloManager::OnGrainSelected);
}

std::optional<std::string> SiloManager::SiloGuid() const
{
    if (guid.empty())
        return std::nullopt;
    return guid;
}

// The list is shared with the caller, not copied, so stock changes made here reach whoever else
// holds it. Null becomes an empty list.
void SiloManager::SetSiloContents(std::shared_ptr<SeedTypeList> contents)
{
    seedTypes = contents ? std::move(contents) : std::make_shared<SeedTypeList>();
}

void SiloManager::Start()
{
    Ref<SiloManager> self(this);
    for (std::size_t i = 0; i < buttonsGrainSelect.size(); ++i)
        if (Button* b = buttonsGrainSelect[i].get())
        {
            const int idx = static_cast<int>(i);
            // The listener keeps a Ref and its own copy of the index: the loop has ended by the
            // time of a click and the silo may be gone, hence the check inside.
            b->onClick.AddListener(
                [self, idx](const Variant&)
                {
                    if (SiloManager* silo = self.get())
                        silo->OnGrainSelected(idx);
                });
        }
    SetPanel(false);
}

void SiloManager::Update()
{
    if (!trailerToStockDown || !deploy || !seedTypes)
        return;
    // There can be more buttons than products, so the stored index is checked against the list
    // before use.
    if (deployIndex < 0 || static_cast<std::size_t>(deployIndex) >= seedTypes->size())
        return;
    const std::shared_ptr<SeedType>& entry = (*seedTypes)[static_cast<std::size_t>(deployIndex)];
    if (entry)
        StockDown(entry->seedName.value_or(""), kPourRate);
}

SeedType* SiloManager::Entry(const std::string& productName) const
{
    if (!seedTypes)
        return nullptr;
    for (const std::shared_ptr<SeedType>& e : *seedTypes)
        if (e && e->seedName.value_or("") == productName)
            return e.get();
    return nullptr;
}

// hit tells whether the ray met anything at all: null with hit true means no silo was found in
// what lies below, null with hit false means nothing was within reach.
SiloManager* SiloManager::Below(const Vector3& from, float reach, bool& hit)
{
    RayHit ray;
    hit = Physics::Raycast(from, Vector3::down(), ray, reach);
    if (!hit || !ray.collider || !ray.collider->CompareTag("Silo"))
        return nullptr;
    return ray.collider->GetComponentInParent<SiloManager>(true);
}

// Stock is shown without decimals, so 12.6 reads 13.
std::string SiloManager::ButtonLabel(const SeedType& entry)
{
    return Format(Culture::PtBR(), "{0}:\r\n{1:F0}", entry.seedName.value_or(""), entry.seedStock);
}

void SiloManager::SetStream(bool pouring)
{
    if (SkinnedMeshRenderer* stream = deployFillPlane.get())
        stream->SetBlendShapeWeight(0, pouring ? 100.0f : 0.0f);
}

void SiloManager::SetPanel(bool open)
{
    if (GameObject* panel = canvasGroup.get())
        panel->SetActive(open);
    for (const Ref<Button>& b : buttonsGrainSelect)
        if (Button* button = b.get())
            button->interactable = open;
}

// The button is hidden when its entry is missing, null or out of stock: with two entries, index 2
// hides the third button.
void SiloManager::Relabel(int idx)
{
    if (idx < 0 || static_cast<std::size_t>(idx) >= buttonsGrainSelect.size() || !seedTypes)
        return;
    Button* b = buttonsGrainSelect[static_cast<std::size_t>(idx)].get();
    if (!b)
        return;
    const bool shown =
        static_cast<std::size_t>(idx) < seedTypes->size() && (*seedTypes)[idx] && (*seedTypes)[idx]->seedStock > 0.0f;
    b->gameObject()->SetActive(shown);
    if (shown)
        if (Text* label = b->gameObject()->GetComponentInChildren<Text>(true))
            label->text = ButtonLabel(*(*seedTypes)[idx]);
}

// Both references start out the same, but trailerToStockDown can change while bayTrailer_
// remembers who stands in the bay. A null trailer clears both and leaves the panel as it was.
void SiloManager::TrailerEntered(Trailler_Quorvane* trailer)
{
    trailerToStockDown = trailer;
    bayTrailer_ = trailer;
    if (!trailer)
        return;
    Toast::Show("Implemento " + trailer->gameObject()->name() + ", abra o aplicativo do silo!");
    SetPanel(true);
    for (int i = 0; i < kButtons && i < static_cast<int>(buttonsGrainSelect.size()); ++i)
        Relabel(i);
}

void SiloManager::TrailerLeft()
{
    SetStream(false);
    // Cleared so that the next trailer gets nothing until a button is pressed.
    deploy = false;
    trailerToStockDown = nullptr;
    bayTrailer_ = nullptr;
    SetPanel(false);
}

void SiloManager::UnloadingEmptied(Trailler_Quorvane* trailer)
{
    // The grates lie inside the bays: a trailer emptied over one is still there for the panel to fill.
    if (trailerToStockDown.get() != trailer)
        return;
    // With no trailer in the bay this clears the target; otherwise the labels are redrawn, as
    // stocks may have changed meanwhile.
    trailerToStockDown = bayTrailer_;
    if (bayTrailer_)
        for (int i = 0; i < kButtons && i < static_cast<int>(buttonsGrainSelect.size()); ++i)
            Relabel(i);
}

// A press on a second product while the first is pouring stops the flow; the next press starts it
// with the index given then.
void SiloManager::OnGrainSelected(int idx)
{
    deployIndex = idx;
    deploy = !deploy;
}

// amount is a rate per second: 100 over a frame of 0.02 s asks for 2. A full trailer, an empty
// entry or a refused product clears deploy, so going on takes a new press.
void SiloManager::StockDown(const std::string& productName, float amount)
{
    Trailler_Quorvane* trailer = trailerToStockDown.get();
    if (!trailer || !isOwner)
        return;
    SeedType* entry = Entry(productName);
    if (!entry)
        return;
    TrailerImplementStats* stats = trailer->trailerImplementStats.get();
    if (!stats)
        stats = trailer->GetComponent<TrailerImplementStats>();
    if (!stats || !stats->seedType)
        return;
    SeedType& load = *stats->seedType;
    if (RefusesOtherProduct(load, productName, TransferRoutes::SiloToTrailer))
    {
        // Once is enough: pouring stops, so the toast does not repeat every frame.
        Toast::Show("<color=red>O trailer já contém outro tipo de grão!</color>", 5.0f);
        deploy = false;
        SetStream(false);
        return;
    }
    if (load.seedStock >= stats->maxCapacity)
    {
        deploy = false;
        return;
    }
    // Reached on the frame after the entry ran dry, or at once when an empty product was chosen.
    if (entry->seedStock <= 0.0f)
    {
        SetStream(false);
        deploy = false;
        return;
    }
    // The entry gives only what the trailer takes, so a last partial step into a nearly full trailer is kept.
    Transfer(*entry, load, stats->maxCapacity, Time::deltaTime * amount, TransferRoutes::SiloToTrailer);
    SetStream(true);
    // Keeps the label in step with the falling stock and hides the button once the entry is empty.
    Relabel(deployIndex);
}

// New products are appended, so existing entries keep the index their button uses. The list holds
// pointers, so the returned reference stays valid when the list grows later.
SeedType& SiloManager::EntryFor(const std::string& productName)
{
    if (!seedTypes)
        seedTypes = std::make_shared<SeedTypeList>();
    if (SeedType* entry = Entry(productName))
        return *entry;
    auto added = std::make_shared<SeedType>();
    added->seedName = productName;
    seedTypes->push_back(added);
    return *added;
}

void SiloManager::StockUp(const std::string& productForAdd_Name, float amount)
{
    SeedType& entry = EntryFor(productForAdd_Name);
    const float most = static_cast<float>(maxProductAmount);
    // With a limit of 100, a stock of 95 and 8 due this frame ends at 100. A stock already above
    // the limit is left alone rather than cut down to it.
    if (entry.seedStock < most)
        entry.seedStock = std::min(most, entry.seedStock + Time::deltaTime * amount);
}
