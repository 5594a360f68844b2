#include "implements/Trailler_Quorvane.h"

#include "engine/ui/Toast.h"
#include "implements/HitchModule.h"
#include "implements/TrailerImplementStats.h"
#include "vehicles/SimpleVehicleController.h"

using namespace engine;

void Trailler_Quorvane::Reflect(TypeInfo<Trailler_Quorvane>& type)
{
    type.Field("rootCategory", &Trailler_Quorvane::rootCategory)
        .Field("category", &Trailler_Quorvane::category)
        .Field("useTrailer", &Trailler_Quorvane::useTrailer)
        .Field("wheels", &Trailler_Quorvane::wheels)
        .Field("feet", &Trailler_Quorvane::feet)
        .Field("hitched", &Trailler_Quorvane::hitched)
        .Field("trailerImplementStats", &Trailler_Quorvane::trailerImplementStats);
}

void Trailler_Quorvane::Start()
{
    if (!trailerImplementStats)
        trailerImplementStats = GetComponent<TrailerImplementStats>();
}

void Trailler_Quorvane::Update()
{
    SimpleVehicleController* tractor = controller.get();
    if (!tractor || !tractor->isActive || !hitched)
        return;
    for (const Wheel& w : wheels)
        w.PlaceVisual();
}

void Trailler_Quorvane::OnHitchConnected(HitchModule& module)
{
    if (GameObject* f = feet.get())
        f->SetActive(false);
    controller = module.controller;
    hitched = true;
    Toast::Show(gameObject()->name() + " conectado ao módulo " + module.gameObject()->name());
}

void Trailler_Quorvane::OnHitchDisconnected(HitchModule&)
{
    if (GameObject* f = feet.get())
        f->SetActive(true);
    controller = nullptr;
    hitched = false;
    Toast::Show(gameObject()->name() + " desconectado");
}
