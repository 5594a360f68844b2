#pragma once
#include "engine/ui/Toast.h"
#include "vehicles/CarEffects.h"
#include "vehicles/SimpleVehicleController.h"
#include "world/StateAnimator.h"

/// The unfold-before-work cycle of the machines that fold (the tractor sprayer, the forage harvester): the
/// coupling they copy each frame, and the ends of their opening and closing motions. A machine gives
/// `implementsQuorvane`, `trailler_Quorvane`, `_isHitched`, `controller`, `animator`, `opened`, `isOpening`,
/// `isClosing`, `Hints(bool)` and `ToggleImplementWork(bool)`.
namespace folding
{
/// Copies the coupled state and the tractor from the coupling faces; the towed face wins.
template <class M> void CopyCoupling(M& m)
{
    if (const auto* f = m.implementsQuorvane.get())
    {
        m._isHitched = f->controller.get() != nullptr;
        m.controller = f->controller;
    }
    if (const auto* t = m.trailler_Quorvane.get())
    {
        m._isHitched = t->controller.get() != nullptr;
        m.controller = t->controller;
    }
}

/// Starts unfolding, with its toast.
template <class M> void StartOpening(M& m)
{
    m.isOpening = true;
    if (StateAnimator* a = m.animator.get())
        a->SetTrigger("Open");
    engine::Toast::Show("Abrindo implemento!");
}

/// Starts folding, with its toast.
template <class M> void StartClosing(M& m)
{
    m.isClosing = true;
    if (StateAnimator* a = m.animator.get())
        a->SetTrigger("Close");
    engine::Toast::Show("Fechando implemento!");
}

/// The tractor's hint animations on or off.
template <class M> void Hints(M& m, bool on)
{
    if (SimpleVehicleController* c = m.controller.get())
        if (CarEffects* effects = c->carEffects.get())
            effects->PlayAnimationsFixedsHint(on);
}

/// Ends an opening once the "Open" state has run to its end (the machine then works by itself), and a
/// closing once "Close" has. Without an animator a motion ends at once.
template <class M> void AdvanceMotions(M& m)
{
    const StateAnimator* a = m.animator.get();
    if (m.isOpening && (!a || a->Finished("Open")))
    {
        m.isOpening = false;
        m.opened = true;
        m.Hints(false);
        m.ToggleImplementWork(true);
    }
    if (m.isClosing && (!a || a->Finished("Close")))
    {
        m.isClosing = false;
        m.opened = false;
        m.Hints(true);
    }
}
} // namespace folding
