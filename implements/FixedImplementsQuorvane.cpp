/*
 * Takes the tractor from the hitch module on coupling and drops it on uncoupling; in between,
 * Update moves the tractor's third-point linkage onto this implement every frame. Update looks at
 * the controller and not at hitched, so clearing the controller is what ends the following.
 */
#include "implements/FixedImplementsQuorvane.h"

#include "engine/ui/Toast.h"
#include "implements/HitchModule.h"
#include "vehicles/SimpleVehicleController.h"

using namespace engine;

void FixedImplementsQuorvane::Reflect(TypeInfo<FixedImplementsQuorvane>& type)
{
    type.Field("hitched", &FixedImplementsQuorvane::hitched)
        .Field("vehicleMaxPowerHP", &FixedImplementsQuorvane::vehicleMaxPowerHP)
        .Field("thirdPointPos", &FixedImplementsQuorvane::thirdPointPos);
}

void FixedImplementsQuorvane::OnHitchConnected(HitchModule& module)
{
    controller = module.controller;
    hitched = true;
    Toast::Show(gameObject()->name() + " conectado ao módulo " + module.gameObject()->name());
}

void FixedImplementsQuorvane::OnHitchDisconnected(HitchModule&)
{
    hitched = false;
    controller = nullptr;
    Toast::Show(gameObject()->name() + " desconectado");
}

void FixedImplementsQuorvane::Update()
{
    // Driven or parked, the linkage stays on the implement; after uncoupling it stays where it was left.
    SimpleVehicleController* tractor = controller.get();
    Transform* linkage = tractor ? tractor->thirdPoint.get() : nullptr;
    Transform* pos = thirdPointPos.get();
    if (!linkage || !pos)
        return;
    // The linkage can still be inactive at coupling, so it is switched on before it is posed. This
    // class does not switch it off again.
    if (!linkage->gameObject()->activeInHierarchy())
        linkage->gameObject()->SetActive(true);
    linkage->SetPositionAndRotation(pos->position(), pos->rotation());
}
