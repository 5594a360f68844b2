/*
 * Drives a wild animal in two loops: Update chooses the state and direction, and FixedUpdate turns
 * them into movement of the body. Both rely on dist, which is sampled at intervals, so waking,
 * attacking and shying may act on a distance some seconds old. Idling, attacking and wandering run
 * on timers, while a flight is decided anew each frame and moves the transform itself. Death stops
 * both loops, and a delayed call then makes the body limp and records where it lies.
 */
#include "livestock/WildAnimal.h"

#include <algorithm>

#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/text/Random.h"
#include "player/PlayerController.h"

using namespace engine;

void WildAnimal::Reflect(TypeInfo<WildAnimal>& type)
{
    type.Field("maxHealth", &WildAnimal::maxHealth)
        .Field("walkSpeed", &WildAnimal::walkSpeed)
        .Field("runSpeed", &WildAnimal::runSpeed)
        .Field("changeDirectionTime", &WildAnimal::changeDirectionTime)
        .Field("minIdleTime", &WildAnimal::minIdleTime)
        .Field("maxIdleTime", &WildAnimal::maxIdleTime)
        .Field("attackDuration", &WildAnimal::attackDuration)
        .Field("aggressionLevel", &WildAnimal::aggressionLevel)
        .Field("playerDetectionRange", &WildAnimal::playerDetectionRange)
        .Field("ativarDistancia", &WildAnimal::ativarDistancia)
        .Field("intervalo", &WildAnimal::intervalo)
        .Field("lockMode", &WildAnimal::lockMode)
        .Field("idleEvent", &WildAnimal::idleEvent)
        .Field("fleeingEvent", &WildAnimal::fleeingEvent)
        .Method("TakeDamage", &WildAnimal::TakeDamage)
        .Method("SetLockAnimal", &WildAnimal::SetLockAnimal)
        .Method("GoLimp", &WildAnimal::GoLimp)
        .Method("RescueCheck", &WildAnimal::RescueCheck)
        .Method("ReleaseRescue", &WildAnimal::ReleaseRescue);
}

void WildAnimal::Awake()
{
    animator = GetComponentInChildren<Animator>(true);
    rb = GetComponent<Rigidbody>();
    // The body's own collider, not the bump sensor.
    for (Collider* c : GetComponents<Collider>())
        if (!c->isTrigger)
        {
            _collider = c;
            break;
        }
}

void WildAnimal::OnEnable() { player = FindObjectOfType<PlayerController>(true); }

void WildAnimal::Start()
{
    // The animal starts asleep with its animator off; the first distance check can wake it.
    currentHealth = maxHealth;
    if (Animator* a = animator.get())
        a->SetEnabled(estaAtivo);
    PickRandomDirection();
}

// -----------------------------------------------------------------------------------------------------
// Each frame

void WildAnimal::CheckDistance()
{
    PlayerController* p = player.get();
    if (!p || Time::time < tempoProximaChecagem)
        return;
    // With intervalo at 5, a check at 12 s sets the next for 17 s, and dist stays unchanged in
    // between.
    tempoProximaChecagem = Time::time + intervalo;
    dist = Vector3::Distance(p->transform()->position(), transform()->position());
    // With the distance set to 30, exactly 30 puts the animal to sleep and 29.9 wakes it.
    if (estaAtivo && dist >= ativarDistancia)
        estaAtivo = false;
    else if (!estaAtivo && dist < ativarDistancia)
        estaAtivo = true;
    if (Animator* a = animator.get())
        a->SetEnabled(estaAtivo);
}

void WildAnimal::Update()
{
    if (lockMode || isDead)
        return;
    // This must come before the sleep test, because it is what wakes a sleeping animal.
    CheckDistance();
    if (!estaAtivo)
        return;
    const float dt = Time::deltaTime;

    if (Animator* a = animator.get())
    {
        // isFleeing still holds the last frame's value here; ShyAway overwrites "Run" later in the
        // frame if the flight goes on.
        float run = 0.0f;
        if (!isIdle && moveDirection != Vector3::zero())
            run = (isAttacking || isFleeing) ? runSpeed : walkSpeed;
        a->SetFloat("Run", run);
    }
    // After a bump the factor climbs from 0.1 by 0.1 a second, so full speed is back after 9
    // seconds.
    if (avoid < 1.0f)
        avoid = std::min(1.0f, avoid + kAvoidRecovery * dt);

    PlayerController* p = player.get();
    isFleeing = false;
    if (aggressionLevel > 0.0f)
    {
        // Scaling by dt keeps the chance per second about the same at different frame rates: level
        // 0.5 with a 0.02 s frame gives 0.01 for that frame.
        if (!isAttacking && p && dist <= playerDetectionRange && Random::value() < aggressionLevel * dt)
            StartAttack();
    }
    else if (p && dist <= kShyDistance)
        ShyAway();

    if (isIdle)
    {
        idleTimer -= dt;
        if (idleTimer <= 0.0f)
        {
            isIdle = false;
            PickRandomDirection();
        }
    }
    else if (isAttacking)
    {
        actionTimer -= dt;
        if (actionTimer <= 0.0f)
            EndAttack();
        else if (p)
            moveDirection = FlatTo(p->transform()->position());
    }
    else
    {
        directionTimer -= dt;
        if (directionTimer <= 0.0f)
        {
            // An expired direction leads to a pause about three times in ten, otherwise to a new
            // direction.
            if (Random::value() < kIdleChance)
                StartIdle();
            else
                PickRandomDirection();
        }
    }
    // A flight is this frame's own move: the wander step leaves it alone.
    if (isFleeing && p)
        moveDirection = -FlatTo(p->transform()->position());
}

// The caller must have checked that player is set. The transform is moved here because FixedUpdate
// skips a fleeing animal.
void WildAnimal::ShyAway()
{
    PlayerController* p = player.get();
    const float dt = Time::deltaTime;
    isFleeing = true;
    moveDirection = -FlatTo(p->transform()->position());
    if (moveDirection != Vector3::zero())
    {
        Transform* t = transform();
        t->SetRotation(Quaternion::Slerp(t->rotation(), Quaternion::LookRotation(moveDirection), dt * kTurnRate));
        t->SetPosition(t->position() + moveDirection * (runSpeed * dt));
    }
    if (Animator* a = animator.get())
        a->SetFloat("Run", runSpeed);
    // Only the first flight raises the event, since nothing in this class clears the flag.
    if (!callEvent)
    {
        callEvent = true;
        fleeingEvent.Invoke();
    }
}

// Gives a unit direction on the ground plane. From the origin, a target at (3, 9, 4) gives (0.6,
// 0, 0.8); one straight above gives zero, which callers take as no turn.
Vector3 WildAnimal::FlatTo(const Vector3& target) const
{
    Vector3 d = target - transform()->position();
    d.y = 0.0f;
    return d.magnitude() > 1e-5f ? d.normalized() : Vector3::zero();
}

void WildAnimal::PickRandomDirection()
{
    Vector3 d{Random::Range(-1.0f, 1.0f), 0.0f, Random::Range(-1.0f, 1.0f)};
    moveDirection = d.magnitude() > 1e-5f ? d.normalized() : Vector3::zero();
    // Restarting the timer here gives a direction its full time, whether it came from wandering, a
    // bump or the end of an attack.
    directionTimer = changeDirectionTime;
}

void WildAnimal::StartIdle()
{
    isIdle = true;
    idleTimer = Random::Range(minIdleTime, maxIdleTime);
    moveDirection = Vector3::zero();
    idleEvent.Invoke();
}

void WildAnimal::StartAttack()
{
    PlayerController* p = player.get();
    if (!p)
        return;
    isFleeing = false;
    isAttacking = true;
    actionTimer = attackDuration;
    moveDirection = FlatTo(p->transform()->position());
    // If the last check found the farmer nearer than 2 m, the attack ends at once and a random
    // direction replaces the one just set.
    if (dist < kAttackDropDistance)
        EndAttack();
}

void WildAnimal::EndAttack()
{
    isAttacking = false;
    PickRandomDirection();
}

// -----------------------------------------------------------------------------------------------------
// Each physics step

void WildAnimal::FixedUpdate()
{
    if (lockMode || isDead || isIdle || !estaAtivo || isFleeing)
        return;
    Rigidbody* body = rb.get();
    if (!body)
        return;
    float speed = walkSpeed;
    if (isAttacking)
    {
        speed = runSpeed;
        // The animal stands still at this distance but remains in the attack until actionTimer
        // runs out in Update.
        if (dist <= kAttackStopDistance)
        {
            moveDirection = Vector3::zero();
            return;
        }
        if (PlayerController* p = player.get())
            moveDirection = FlatTo(p->transform()->position());
    }
    const float dt = Time::fixedDeltaTime;
    // Walking at 2 with avoid at 0.1, a 0.02 s step covers 0.004 m.
    body->MovePosition(body->position() + moveDirection * (speed * avoid * dt));
    if (moveDirection != Vector3::zero())
        body->MoveRotation(Quaternion::Slerp(body->rotation(), Quaternion::LookRotation(moveDirection, Vector3::up()),
                                             dt * kTurnRate));
}

void WildAnimal::OnTriggerEnter(Collider* other)
{
    if (!other || other->isTrigger || isDead || isIdle || other->GetComponentInParent<WildAnimal>() == this)
        return;
    // The ground under the sensor is not an obstacle.
    if (other->gameObject()->layer == Layers::NameToLayer("Terrain"))
        return;
    // During an attack the next aim at the farmer replaces this direction, so the slowdown is what
    // lasts of the bump.
    PickRandomDirection();
    avoid = kBumpSlowdown;
}

// -----------------------------------------------------------------------------------------------------
// Harm and death

void WildAnimal::TakeDamage(float damage)
{
    if (isDead)
        return;
    currentHealth -= damage;
    if (currentHealth <= 0.0f)
    {
        currentHealth = 0.0f;
        Die();
        return;
    }
    // This chance is per hit, not per second: a level of 0.5 answers about half of the hits that
    // don't kill.
    if (aggressionLevel > 0.0f && Random::value() < aggressionLevel)
        StartAttack();
}

void WildAnimal::Die()
{
    // The flag ends thinking and moving and makes TakeDamage return early, so further shots can't
    // schedule the calls below again.
    isDead = true;
    isAttacking = false;
    isFleeing = false;
    if (Animator* a = animator.get())
    {
        a->SetEnabled(true); // the fall plays even if it was shot asleep
        a->SetTrigger("Die");
    }
    Log::Info(gameObject()->name() + " morreu!");
    Invoke("GoLimp", kLimpDelay);
    InvokeRepeating("RescueCheck", kResetPeriod, kResetPeriod);
}

void WildAnimal::GoLimp()
{
    // A WildAnimalPose using this animator stops updating once it is gone, leaving the model as it
    // lies. The 3 s delay is well past the default 0.6 s fall.
    if (Animator* a = animator.get())
        Destroy(a);
    animator = nullptr;
    const int pickables = Layers::NameToLayer("Pickables");
    if (Collider* c = _collider.get())
        c->gameObject()->layer = pickables;
    if (Rigidbody* body = rb.get())
    {
        body->SetVelocity({});
        // Limp: it may roll over now that nothing holds it upright.
        body->constraints = RigidbodyConstraints::None;
    }
    moveDirection = Vector3::zero();
    // Recorded after the fall, so the rescue works from where the body lies and not from where the
    // animal first stood.
    Record(*transform());
}

void WildAnimal::RescueCheck()
{
    if (PutBackIfLost(*transform(), rb.get()))
        Invoke("ReleaseRescue", kReleaseDelay);
}

void WildAnimal::ReleaseRescue() { Release(rb.get()); }

void WildAnimal::SetLockAnimal(bool unlock)
{
    // Passing true locks the animal. Passing false clears only the lock, and any idle time left
    // still runs.
    lockMode = unlock;
    if (unlock)
        StartIdle();
}
