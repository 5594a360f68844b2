/*
 * Pours a sack's seed into a planter while the sack stays in the planter's fill trigger, and
 * removes the sack once nothing is left to send. Start also sets up a repeating check that puts a
 * lost sack back and releases it after a delay.
 */
#include "crops/SeedBag.h"

#include "core/FarmManager.h"
#include "core/ProductTransfer.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/text/Format.h"
#include "engine/ui/Toast.h"
#include "implements/PlanterQuorvane.h"

using namespace engine;

void SeedBag::Reflect(TypeInfo<SeedBag>& type)
{
    // The method names must match the strings that Start and ResetPos pass to Invoke and
    // InvokeRepeating.
    type.Field("seedType", &SeedBag::seedType)
        .Method("GetStartProps", &SeedBag::GetStartProps)
        .Method("ResetPos", &SeedBag::ResetPos)
        .Method("SetProps", &SeedBag::SetProps);
}

void SeedBag::ApplyRecord(const SeedLoad& record, SpawnReason /*reason*/)
{
    // A record without a seed type leaves the present load in place, while the guid is overwritten
    // either way.
    if (record.seedType)
        seedType = record.seedType;
    guid = record.guid;
}

void SeedBag::Start()
{
    rb = GetComponent<Rigidbody>();
    Invoke("GetStartProps", kStartPropsDelay);
    InvokeRepeating("ResetPos", kResetPeriod, kResetPeriod);
}

void SeedBag::GetStartProps() { Record(*transform()); }

void SeedBag::ResetPos()
{
    if (PutBackIfLost(*transform(), rb.get()))
        Invoke("SetProps", kReleaseDelay);
}

void SeedBag::SetProps() { Release(rb.get()); }

void SeedBag::OnTriggerStay(Collider* other)
{
    // Once Destroy has been requested, further trigger calls must not pour again or remove the
    // saved item twice.
    if (!other || !other->CompareTag("PlanterFill") || !seedType || gameObject()->destroyPending())
        return;
    PlanterQuorvane* planter = other->GetComponentInParent<PlanterQuorvane>();
    if (!planter)
        return;
    const TransferResult poured = planter->FillPlanter(*seedType, kPourPerStep);
    switch (poured.status)
    {
    case TransferStatus::Moved:
        break;
    case TransferStatus::NothingToSend:
        // Emptied: the sack leaves the world and the save.
        if (FarmManager* farm = FarmManager::instance.get())
            farm->RemoveSeedItemById(guid);
        Destroy(gameObject());
        break;
    case TransferStatus::OtherProduct:
        // This callback repeats for as long as contact lasts, so the flag limits the message to
        // one per contact. OnTriggerExit clears it.
        if (!hasShownToast)
        {
            const SeedType* load = planter->Load();
            Toast::Show(Format("Essa plantadeira possui {0}kg de {1}", load->seedStock, ProductName(*load)));
            hasShownToast = true;
        }
        break;
    case TransferStatus::ReceiverFull:
        if (!hasShownToast)
        {
            Toast::Show("Plantadeira cheia!");
            hasShownToast = true;
        }
        break;
    }
}

void SeedBag::OnTriggerExit(Collider* other)
{
    if (other && other->CompareTag("PlanterFill"))
        hasShownToast = false;
}
