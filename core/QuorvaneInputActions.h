#pragma once
#include <memory>
#include <vector>

#include "engine/input/InputActions.h"

/// The game's one set of input actions, read from content/input/QuorvaneInputActions.json: the maps
/// PlayerControls, CameraControls and VehicleControls, each action reachable by name. An action the file
/// lacks is an unbound stand-in that reads as rest, so readers never meet a missing action.
class QuorvaneInputActions
{
  public:
    struct PlayerControlsActions
    {
        engine::InputAction* Walk = nullptr;
        engine::InputAction* Look = nullptr;
        engine::InputAction* Sprint = nullptr;
        engine::InputAction* Jump = nullptr;
        engine::InputAction* GetWeapon = nullptr;
        engine::InputAction* Shot = nullptr;
        engine::InputAction* Reload = nullptr;
    };
    struct CameraControlsActions
    {
        engine::InputAction* PovUp = nullptr;
        engine::InputAction* PovDown = nullptr;
        engine::InputAction* PovLeft = nullptr;
        engine::InputAction* PovRight = nullptr;
        engine::InputAction* Zoom = nullptr;
    };
    struct VehicleControlsActions
    {
        engine::InputAction* Throttle = nullptr;
        engine::InputAction* Steering = nullptr;
        engine::InputAction* SteeringKeyboard = nullptr;
        engine::InputAction* Brakes = nullptr;
        engine::InputAction* ShiftUp = nullptr;
        engine::InputAction* ShiftDown = nullptr;
        engine::InputAction* CruiseControl = nullptr;
        engine::InputAction* GearboxSelector = nullptr;
        engine::InputAction* Interact = nullptr;
        engine::InputAction* enterExitVehicle = nullptr;
        engine::InputAction* ImplementWork = nullptr;
        engine::InputAction* Handbrake = nullptr;
    };

    static constexpr const char* kContentPath = "input/QuorvaneInputActions";

    explicit QuorvaneInputActions(const char* contentPath = kContentPath);

    PlayerControlsActions PlayerControls;
    CameraControlsActions CameraControls;
    VehicleControlsActions VehicleControls;

    void Enable();
    void Disable();
    bool enabled() const { return enabled_; }

  private:
    engine::InputAction* Resolve(const char* map, const char* action);
    void SetEnabled(bool on);

    std::shared_ptr<engine::InputActionAsset> asset_;
    std::vector<std::shared_ptr<engine::InputActionAsset>> standInAssets_; // actions the file lacks
    bool enabled_ = false;
};
