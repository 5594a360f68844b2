/*
 * Loads the game's input actions from content and exposes a pointer to each one, grouped by map.
 * The constructor sends every lookup through Resolve, which falls back to a small generated asset
 * when the file or the action is absent. Generated assets are held in standInAssets_ for as long
 * as this object lives, because the action pointers refer into them, and SetEnabled switches them
 * together with the loaded one.
 */
#include "core/QuorvaneInputActions.h"

#include "engine/runtime/Log.h"

using namespace engine;

namespace
{
struct ActionShape
{
    const char* map;
    const char* action;
    const char* type;
    const char* valueKind;
};

// Every action the game reads, with its kind, for the stand-ins of actions a broken file lacks.
constexpr ActionShape kShapes[] = {
    {"PlayerControls", "Walk", "Value", "Vector2"},
    {"PlayerControls", "Look", "Value", "Vector2"},
    {"PlayerControls", "Sprint", "Button", "Button"},
    {"PlayerControls", "Jump", "Button", "Button"},
    {"PlayerControls", "GetWeapon", "Button", "Button"},
    {"PlayerControls", "Shot", "Button", "Button"},
    {"PlayerControls", "Reload", "Button", "Button"},
    {"CameraControls", "PovUp", "Button", "Button"},
    {"CameraControls", "PovDown", "Button", "Button"},
    {"CameraControls", "PovLeft", "Button", "Button"},
    {"CameraControls", "PovRight", "Button", "Button"},
    {"CameraControls", "Zoom", "Value", "Vector2"},
    {"VehicleControls", "Throttle", "Value", "Axis"},
    {"VehicleControls", "Steering", "Value", "Axis"},
    {"VehicleControls", "SteeringKeyboard", "Value", "Axis"},
    {"VehicleControls", "Brakes", "Value", "Axis"},
    {"VehicleControls", "ShiftUp", "Button", "Button"},
    {"VehicleControls", "ShiftDown", "Button", "Button"},
    {"VehicleControls", "CruiseControl", "Button", "Button"},
    {"VehicleControls", "GearboxSelector", "Button", "Button"},
    {"VehicleControls", "Interact", "Button", "Button"},
    {"VehicleControls", "enterExitVehicle", "Button", "Button"},
    {"VehicleControls", "ImplementWork", "Button", "Button"},
    {"VehicleControls", "Handbrake", "Button", "Button"},
};

// Builds an action set holding one action with an empty binding list. The extra brace level around
// the map and around the action makes each the single element of an array.
nlohmann::json StandInJson(const char* map, const char* action)
{
    for (const ActionShape& s : kShapes)
        if (std::string(s.map) == map && std::string(s.action) == action)
            return {{"name", "stand-ins"},
                    {"maps",
                     {{{"name", map},
                       {"actions",
                        {{{"name", action},
                          {"type", s.type},
                          {"valueKind", s.valueKind},
                          {"bindings", nlohmann::json::array()}}}}}}}};
    // A pair with no row gives null JSON; Resolve tests what it gets back for that case.
    return {};
}
} // namespace

QuorvaneInputActions::QuorvaneInputActions(const char* contentPath)
{
    asset_ = InputActionAsset::Load(contentPath);
    // The three structs are filled by position and their members share one type, so a swapped pair
    // would compile and read the wrong control. Keep each list in the member order of its struct.
    PlayerControls = {Resolve("PlayerControls", "Walk"),      Resolve("PlayerControls", "Look"),
                      Resolve("PlayerControls", "Sprint"),    Resolve("PlayerControls", "Jump"),
                      Resolve("PlayerControls", "GetWeapon"), Resolve("PlayerControls", "Shot"),
                      Resolve("PlayerControls", "Reload")};
    CameraControls = {Resolve("CameraControls", "PovUp"), Resolve("CameraControls", "PovDown"),
                      Resolve("CameraControls", "PovLeft"), Resolve("CameraControls", "PovRight"),
                      Resolve("CameraControls", "Zoom")};
    VehicleControls = {Resolve("VehicleControls", "Throttle"),         Resolve("VehicleControls", "Steering"),
                       Resolve("VehicleControls", "SteeringKeyboard"), Resolve("VehicleControls", "Brakes"),
                       Resolve("VehicleControls", "ShiftUp"),          Resolve("VehicleControls", "ShiftDown"),
                       Resolve("VehicleControls", "CruiseControl"),    Resolve("VehicleControls", "GearboxSelector"),
                       Resolve("VehicleControls", "Interact"),         Resolve("VehicleControls", "enterExitVehicle"),
                       Resolve("VehicleControls", "ImplementWork"),    Resolve("VehicleControls", "Handbrake")};
}

InputAction* QuorvaneInputActions::Resolve(const char* map, const char* action)
{
    if (asset_)
        if (InputActionMap* m = asset_->FindActionMap(map))
            if (InputAction* a = m->FindAction(action))
                return a;
    // With no asset loaded, each of the 24 actions logs this once.
    Log::Warning(std::string("Input: the action set has no ") + map + "/" + action + "; it stays unbound");
    // Each stand-in lives in a one-action asset of its own, kept alive beside the others.
    auto one = InputActionAsset::FromJson(StandInJson(map, action), "stand-ins");
    if (!one || !one->FindAction(action))
        return nullptr;
    InputAction* a = one->FindAction(action);
    // Moving the shared pointer does not move the asset, so a still points to its action; without
    // this line nothing here would keep that asset alive.
    standInAssets_.push_back(std::move(one));
    return a;
}

void QuorvaneInputActions::Enable() { SetEnabled(true); }

void QuorvaneInputActions::Disable() { SetEnabled(false); }

void QuorvaneInputActions::SetEnabled(bool on)
{
    enabled_ = on;
    if (asset_)
        on ? asset_->Enable() : asset_->Disable();
    for (auto& a : standInAssets_)
        on ? a->Enable() : a->Disable();
}
