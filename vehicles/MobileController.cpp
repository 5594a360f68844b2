/*
 * Gathers the on-screen buttons into steer, throttle and wheelie values, which MotoController
 * reads in its physics step whenever InUse() is true. LateUpdate decides whether the buttons' root
 * is active, and that in turn decides InUse(), so hiding the root hands the input back to the
 * action set.
 */
#include "vehicles/MobileController.h"

#include "engine/scene/GameObject.h"
#include "vehicles/InputVehicles.h"
#include "vehicles/MotoController.h"

using namespace engine;

void MobileController::Reflect(TypeInfo<MobileController>& type)
{
    type.Field("motoController", &MobileController::motoController)
        .Field("forward", &MobileController::forward)
        .Field("backward", &MobileController::backward)
        .Field("left", &MobileController::left)
        .Field("right", &MobileController::right)
        .Field("wheelie", &MobileController::wheelie)
        .Field("buttonsRoot", &MobileController::buttonsRoot);
}

namespace
{
int Value(const Ref<MobileButtonHandler>& b) { return b ? b->Pressed() : 0; }
bool Shown(const Ref<MobileButtonHandler>& b) { return b && b->gameObject()->activeInHierarchy(); }
} // namespace

bool MobileController::InUse() const
{
    return isActiveAndEnabled() && (Shown(forward) || Shown(backward) || Shown(left) || Shown(right) || Shown(wheelie));
}

// Opposite buttons cancel: with directions -1 and 1, holding both gives 0. The sign comes from
// each handler's direction, not from its slot here.
float MobileController::Steer() const { return static_cast<float>(Value(left) + Value(right)); }

float MobileController::Throttle() const { return static_cast<float>(Value(forward) + Value(backward)); }

bool MobileController::WheelieHeld() const { return Value(wheelie) != 0; }

void MobileController::LateUpdate()
{
    GameObject* root = buttonsRoot.get();
    if (!root)
        return;
    const MotoController* moto = motoController ? motoController.get() : GetComponent<MotoController>();
    const InputVehicles* hub = InputVehicles::Instance.get();
    const bool touch = hub && hub->steeringType != InputVehicles::SteeringType::Mouse;
    // A missing motorcycle or hub counts as "do not show", so the buttons stay hidden until both
    // exist.
    const bool show = moto && moto->isActiveAndEnabled() && touch;
    if (root->activeSelf() != show)
        root->SetActive(show);
}
