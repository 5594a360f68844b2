/*
 * Moves a vehicle's animated parts each frame and switches its mirrors and hint animations on
 * request. Start looks up the components beside it and stamps each rotatable part once; Update
 * then passes the driving controller and frame time to those parts. The mirror and hint methods
 * are exposed by name through Reflect and work without a controller.
 */
#include "vehicles/CarEffects.h"

#include "core/FarmManager.h"
#include "engine/runtime/Time.h"
#include "vehicles/SimpleVehicleController.h"
#include "vehicles/VehicleStats.h"

using namespace engine;

void CarEffects::Reflect(TypeInfo<CarEffects>& type)
{
    type.Field("exhaust", &CarEffects::exhaust)
        .Field("rotatable", &CarEffects::rotatable)
        .Field("driver", &CarEffects::driver)
        .Field("Mirrors", &CarEffects::Mirrors)
        .Field("reverse", &CarEffects::reverse)
        .Field("animationsFixedHint", &CarEffects::animationsFixedHint)
        .Method("SetMirrorsState", &CarEffects::SetMirrorsState)
        .Method("PlayAnimationsFixedsHint", &CarEffects::PlayAnimationsFixedsHint);
}

void CarEffects::Start()
{
    car = GetComponent<VehicleStats>();
    controller_ = GetComponent<SimpleVehicleController>();
    for (Rotatable& r : rotatable)
        r.Stamp();
}

void CarEffects::Update()
{
    // The motorcycle has no driving controller: its parts stay still.
    const SimpleVehicleController* controller = controller_.get();
    if (!controller)
        return;
    for (Rotatable& r : rotatable)
        r.Update(controller, Time::deltaTime);
}

void CarEffects::SetMirrorsState(bool state)
{
    GameObject* mirrors = Mirrors.get();
    if (!mirrors)
        return;
    // Hides the mirrors too when no FarmManager exists, since the option cannot be read.
    FarmManager* farm = FarmManager::instance.get();
    mirrors->SetActive(state && farm && farm->gameData.enableMirros);
}

void CarEffects::PlayAnimationsFixedsHint(bool state)
{
    // Empty entries in the list are skipped.
    for (const Ref<AnimationCode>& a : animationsFixedHint)
        if (AnimationCode* anim = a.get())
            anim->AnimationPlay(state);
}
