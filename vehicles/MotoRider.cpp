/*
 * Swaps two pose objects by the motorcycle's speed, in LateUpdate so that it follows the frame's
 * other updates. Without a controller the rider counts as standing.
 */
#include "vehicles/MotoRider.h"

#include "engine/scene/GameObject.h"

using namespace engine;

void MotoRider::Reflect(TypeInfo<MotoRider>& type)
{
    type.Field("ridingPose", &MotoRider::ridingPose)
        .Field("standingPose", &MotoRider::standingPose)
        .Field("standBelow", &MotoRider::standBelow)
        .Field("motoController", &MotoRider::motoController);
}

void MotoRider::Start()
{
    if (!motoController)
        motoController = GetComponentInParent<MotoController>();
}

bool MotoRider::Riding() const
{
    const MotoController* moto = motoController.get();
    return moto && moto->bodySpeed >= standBelow;
}

void MotoRider::LateUpdate()
{
    const bool riding = Riding();
    // The two tests are mirrored, so at most one pose stays active, and SetActive is called only
    // on a change.
    if (GameObject* pose = ridingPose.get(); pose && pose->activeSelf() != riding)
        pose->SetActive(riding);
    if (GameObject* pose = standingPose.get(); pose && pose->activeSelf() == riding)
        pose->SetActive(!riding);
}
