/*
 * Keeps the combine's trailler reference in step with the container inside the trigger: contact
 * sets it and leaving clears it.
 */
#include "implements/DeployMechanism.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "implements/Harvest.h"
#include "implements/Trailler_Quorvane.h"

using namespace engine;

void DeployMechanism::Reflect(TypeInfo<DeployMechanism>& type) { type.Field("harvest", &DeployMechanism::harvest); }

void DeployMechanism::OnTriggerStay(Collider* other)
{
    Harvest* combine = harvest.get();
    if (!combine || !other)
        return;
    // Runs on every stay event, so the reference returns by itself after being cleared while the
    // container is still inside.
    if (auto* trailer = other->GetComponentInParent<Trailler_Quorvane>(true); trailer && trailer->IsContainer())
        combine->trailler = trailer;
}

void DeployMechanism::OnTriggerExit(Collider* other)
{
    Harvest* combine = harvest.get();
    if (!combine || !other)
        return;
    // Only the trailer currently recorded clears the reference; another one leaving changes
    // nothing.
    if (auto* trailer = other->GetComponentInParent<Trailler_Quorvane>(true); trailer && combine->trailler == trailer)
        combine->trailler = nullptr;
}
