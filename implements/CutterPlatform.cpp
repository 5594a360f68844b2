/*
 * Exposes a header's parts to reflection and switches its rotating parts on or off together.
 */
#include "implements/CutterPlatform.h"

#include "implements/RotateObject.h"

using namespace engine;

void CutterPlatform::Reflect(TypeInfo<CutterPlatform>& type)
{
    type.Field("harvestMeasurePoint", &CutterPlatform::harvestMeasurePoint)
        .Field("harvestPos", &CutterPlatform::harvestPos)
        .Field("cultureAnimHarvest", &CutterPlatform::cultureAnimHarvest)
        .Field("rotables", &CutterPlatform::rotables);
}

void CutterPlatform::TurnOnOffRotatables(bool state)
{
    // References are resolved on each call, so an empty slot or a destroyed part is skipped and
    // the others still switch.
    for (const Ref<RotateObject>& r : rotables)
        if (RotateObject* part = r.get())
            part->SetEnabled(state);
}
