/*
 * Owns the input-action set for the scene and turns on-foot actions into values that other code
 * can read. Update polls walking, jumping and the weapon actions, while sprint follows the started
 * and canceled events that Awake subscribes to.
 */
#include "core/InputSystemGameProvider_Quorvane.h"

using namespace engine;

void InputSystemGameProvider_Quorvane::Awake()
{
    Instance = this;
    made_ = std::make_shared<QuorvaneInputActions>();
    quorvaneInputActions = made_;
    made_->Enable();
    // The handlers hold a Ref and test it because they belong to the shared set, which outlasts
    // this component if other code still holds it.
    Ref<InputSystemGameProvider_Quorvane> self(this);
    made_->PlayerControls.Sprint->started.Add(
        [self](InputAction&)
        {
            if (auto* hub = self.get())
                hub->_sprint = true;
        });
    made_->PlayerControls.Sprint->canceled.Add(
        [self](InputAction&)
        {
            if (auto* hub = self.get())
                hub->_sprint = false;
        });
}

void InputSystemGameProvider_Quorvane::OnEnable()
{
    if (made_)
        made_->Enable();
}

void InputSystemGameProvider_Quorvane::Update()
{
    const QuorvaneInputActions::PlayerControlsActions& p = made_->PlayerControls;
    _walk = p.Walk->ReadValue<Vector2>();
    _jump = p.Jump->IsPressed();
    _getWeapon = p.GetWeapon->IsPressed();
    _shotWeapon = p.Shot->IsPressed();
    _reloadWeapon = p.Reload->IsPressed();
}

void InputSystemGameProvider_Quorvane::OnDisable()
{
    if (made_)
        made_->Disable();
}

void InputSystemGameProvider_Quorvane::OnDestroy()
{
    // The maps must not outlive the input module they read, so the set goes with the scene.
    if (quorvaneInputActions == made_)
        quorvaneInputActions.reset();
    // A newer hub that has taken over Instance stays registered.
    if (Instance.get() == this)
        Instance = nullptr;
    made_.reset();
}
