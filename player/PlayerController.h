#pragma once
#include <memory>
#include <string>

#include "core/PlayerData.h"
#include "core/SavedItems.h"
#include "core/WeatherManager.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class PlayerPickup;
class PlayerGunManager;

/// The farmer on foot: a first-person capsule that walks, runs and jumps, looks around with every input
/// at once, opens the fridge, fires scene switches, gets into vehicles, and grows hungry and thirsty on
/// the game clock while he is on foot.
class PlayerController : public engine::Behaviour, public ISavedPlayer
{
    ENGINE_COMPONENT(PlayerController, engine::Behaviour)
  public:
    float walkSpeed = 5.0f;
    float runSpeed = 9.0f;
    float jumpHeight = 2.0f;
    float gravity = -9.81f;
    float mouseSensitivityX = 3.0f;
    float mouseSensitivityY = 2.0f;
    float touchSensitivity = 0.5f;
    float inputSpeedX = 120.0f;
    float inputSpeedY = 90.0f;
    bool invertY = false;
    float verticalLookLimit = 80.0f;
    engine::LayerMask groundMask;
    engine::LayerMask StatsLayer;

    engine::Ref<engine::Transform> cameraTransform;
    engine::Ref<engine::Image> foodFill;
    engine::Ref<engine::Image> waterFill;
    engine::Ref<engine::Text> foodLabel;
    engine::Ref<engine::Text> waterLabel;
    engine::Ref<engine::GameObject> walkingSound;
    engine::Ref<engine::GameObject> runingSound;
    engine::Ref<engine::Transform> manualSpray_Position;
    engine::Ref<WeatherManager> weatherManager;
    engine::Ref<PlayerPickup> playerPickup; ///< found at start on the same object
    engine::Ref<PlayerGunManager> gun;      ///< found at start on the same object

    /// Shared with the game state, which assigns the loaded record and copies it back on saving.
    std::shared_ptr<PlayerData> playerData;
    bool holdManualImplement = false;
    engine::Ref<engine::GameObject> manualSpray;

    engine::Vector2 moveInput;
    engine::Vector2 lookInput;
    bool jumpPressed = false; ///< set by a press, cleared by the physics step that uses it
    bool sprintPressed = false;
    engine::Vector3 velocity; ///< only the vertical part is used
    bool isGrounded = false;
    float xRotation = 0.0f; ///< camera pitch, degrees
    bool nearFridge = false;
    std::string tickIHunger;
    std::string tickIDThirst;
    bool isRegistered = false;
    float timer = 0.0f; ///< toward the next fall check

    static constexpr float kHungerTickMinutes = 360.0f;
    static constexpr float kThirstTickMinutes = 180.0f;
    static constexpr float kFallCheckSeconds = 5.0f;
    static constexpr float kFallLimitY = -10.0f;
    static constexpr float kRayLength = 3.0f;

    static void Reflect(engine::TypeInfo<PlayerController>& type);

    void Eat(int foodValue);
    void Drink(int waterValue);
    void HungerDecrease();
    void ThirstDecrease();
    void CheckHungerUI();
    void CheckThirstUI();

    std::shared_ptr<PlayerData> PlayerRecord() const override { return playerData; }
    void SetPlayerRecord(std::shared_ptr<PlayerData> record) override;

    /// Where the farmer goes back to when he has fallen out of the world.
    static engine::Vector3 RespawnPoint() { return {-160.0f, 5.0f, 10.0f}; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

  private:
    void ReadInput();
    void ApplyLook();
    void HandleInteractions();
    void FallCheck();
    void RegisterTicks();
    void UnregisterTicks();
    engine::Transform* ViewTransform() const;

    engine::Ref<engine::CharacterController> controller_;
};
