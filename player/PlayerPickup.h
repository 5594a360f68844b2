#pragma once
#include <string>

#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

class ManualSpray;
class PlayerController;

/// The farmer's hand: on an interact press one ray from the first-person camera acts on the first thing it
/// meets (a switch, a hitch, a prop, a planter's fill point, a scene event, a loose body to carry); an enter
/// press gets into the vehicle whose enter point it meets. A carried body follows a point in front of the
/// camera until the next press.
class PlayerPickup : public engine::Behaviour
{
    ENGINE_COMPONENT(PlayerPickup, engine::Behaviour)
  public:
    engine::Ref<engine::Camera> playerCamera;
    engine::Ref<engine::Transform> holdPosition;
    float pickupRange = 3.0f;
    float moveSpeed = 15.0f;
    engine::LayerMask pickupLayer = engine::LayerMask::Everything();
    float maxWeight = 100.0f;
    engine::Ref<PlayerController> controller;
    engine::Ref<engine::Rigidbody> heldObject;
    float weightPercent = 0.0f;
    bool lockPick = false;
    float lockTimer = 0.0f;
    engine::Vector3 velocity;

    static constexpr float kDropDistance = 3.0f;
    static constexpr float kSmoothTime = 0.05f;
    static constexpr float kHeldDrag = 10.0f;

    static void Reflect(engine::TypeInfo<PlayerPickup>& type);

    void LockPick(float duration);
    void TryPickupObject(bool EnterExitVehicle);
    void DropObject();

    /// The top speed of a carry: from moveSpeed empty-handed down to a quarter of it at the weight limit.
    static float CarrySpeed(float moveSpeed, float mass, float maxWeight);

  protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

  private:
    void EnterByPoint(const engine::RayHit& hit);
    void Interact(const engine::RayHit& hit);
    void ShowPlanterLoad(const engine::RayHit& hit);
    void TakeSprayer(ManualSpray& sprayer);
    void ReleaseSprayer();
    void PickUp(const engine::RayHit& hit);
};
