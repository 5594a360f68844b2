#pragma once
#include "core/Animator.h"
#include "core/FallRescue.h"
#include "engine/content/RefCodec.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Component.h"

class PlayerController;

/// A wild animal on its own body: it wanders, pauses, shies away from the farmer or, if aggressive, runs at
/// him, and sleeps while he is far. Shot dead it goes limp after a while and can be carried off.
class WildAnimal : public engine::Behaviour, public FallRescue
{
    ENGINE_COMPONENT(WildAnimal, engine::Behaviour)
  public:
    float maxHealth = 100.0f;
    float currentHealth = 0.0f;
    bool isDead = false;
    float walkSpeed = 2.0f;
    float runSpeed = 5.0f;
    float changeDirectionTime = 3.0f;
    float minIdleTime = 5.0f;
    float maxIdleTime = 20.0f;
    float attackDuration = 15.0f;
    float aggressionLevel = 0.5f; ///< above 0: may attack and never shies away
    float playerDetectionRange = 10.0f;
    float ativarDistancia = 30.0f; ///< awake within this distance of the farmer
    float intervalo = 5.0f;        ///< seconds between distance checks
    bool lockMode = false;         ///< held still: no thinking, no moving
    engine::PersistentEvent idleEvent;
    engine::PersistentEvent fleeingEvent;

    engine::Ref<Animator> animator;
    engine::Ref<engine::Collider> _collider;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<PlayerController> player;
    engine::Vector3 moveDirection;
    float directionTimer = 0.0f;
    bool isIdle = false;
    float idleTimer = 0.0f;
    bool isAttacking = false;
    float actionTimer = 0.0f;
    bool isFleeing = false; ///< shying away: the farmer was within kShyDistance at the last check
    bool estaAtivo = false; ///< awake
    double tempoProximaChecagem = 0.0;
    float dist = 0.0f;      ///< to the farmer, as of the last check
    bool callEvent = false; ///< the fleeing event has been raised
    float avoid = 1.0f;     ///< speed factor after a bump, 0.1 back up to 1

    static constexpr float kShyDistance = 5.0f;
    static constexpr float kTurnRate = 5.0f;
    static constexpr float kBumpSlowdown = 0.1f;
    static constexpr float kAvoidRecovery = 0.1f; ///< per second
    static constexpr float kIdleChance = 0.3f;
    static constexpr float kAttackDropDistance = 2.0f;
    static constexpr float kAttackStopDistance = 1.0f;
    static constexpr float kLimpDelay = 3.0f;

    static void Reflect(engine::TypeInfo<WildAnimal>& type);

    void TakeDamage(float damage);
    void SetLockAnimal(bool unlock);
    void StartIdle();
    void PickRandomDirection();

    void GoLimp();
    void RescueCheck();
    void ReleaseRescue();

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;

  private:
    void CheckDistance();
    void StartAttack();
    void EndAttack();
    void ShyAway();
    void Die();
    engine::Vector3 FlatTo(const engine::Vector3& target) const;
};
