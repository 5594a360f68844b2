/*
 * Moves an animal each frame: away from a known player within range, otherwise forward with a
 * random new heading at intervals. Both branches and the wall test write targetRotation, and the
 * end of Update turns the body towards it gradually.
 */
#include "livestock/AnimalMovement.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/text/Random.h"

using namespace engine;

void AnimalMovement::Reflect(TypeInfo<AnimalMovement>& type)
{
    type.Field("moveSpeed", &AnimalMovement::moveSpeed)
        .Field("fleeSpeed", &AnimalMovement::fleeSpeed)
        .Field("detectionRange", &AnimalMovement::detectionRange)
        .Field("raycastRange", &AnimalMovement::raycastRange)
        .Field("directionChangeInterval", &AnimalMovement::directionChangeInterval)
        .Field("raycastCooldown", &AnimalMovement::raycastCooldown)
        .Field("rotationSpeed", &AnimalMovement::rotationSpeed)
        .Field("player", &AnimalMovement::player)
        .Field("rayPos", &AnimalMovement::rayPos)
        .Field("animalLayer", &AnimalMovement::animalLayer);
}

// Keeps the placed facing until a first heading is chosen.
void AnimalMovement::Start() { targetRotation = transform()->rotation(); }

void AnimalMovement::Update()
{
    const float dt = Time::deltaTime;
    Transform* t = transform();
    directionChangeTimer += dt;
    raycastTimer += dt;

    Vector3 away;
    if (Transform* p = player.get())
    {
        away = t->position() - p->position();
        away.y = 0.0f;
    }
    // Without a player, away stays zero and would count as within range, hence the first test.
    // Height is ignored in the distance.
    if (player && away.magnitude() <= detectionRange)
    {
        isFleeing = true;
        away = away.normalized();
        // Standing exactly on the player leaves no direction to look in, so the old target stays.
        if (away != Vector3::zero())
            targetRotation = Quaternion::LookRotation(away);
        t->SetPosition(t->position() + away * (fleeSpeed * dt));
    }
    else
    {
        isFleeing = false;
        if (directionChangeTimer >= directionChangeInterval)
        {
            targetRotation = Quaternion::Euler(0.0f, Random::Range(0.0f, 360.0f), 0.0f);
            directionChangeTimer = 0.0f;
        }
        t->SetPosition(t->position() + t->forward() * (moveSpeed * dt));
    }
    // Runs after the heading is chosen, so a hit replaces it before this frame's turn.
    WallTest();
    t->SetRotation(Quaternion::Slerp(t->rotation(), targetRotation, rotationSpeed * dt));
}

void AnimalMovement::WallTest()
{
    Transform* ray = rayPos.get();
    if (!ray)
        return;
    // Spins even during the cooldown, so successive tests look in different directions.
    ray->Rotate(Vector3::up(), Time::deltaTime * kRaySpinDegreesPerSecond, Space::Self);
    if (raycastTimer < raycastCooldown)
        return;
    const Vector3 d = ray->forward();
    RayHit hit;
    // The inverted mask leaves out the animal layer, so herd members do not count as walls.
    if (!Physics::Raycast(ray->position(), d, hit, raycastRange, LayerMask(~animalLayer.value)))
        return; // tried again next frame
    GameObject* other = hit.transform ? hit.transform->gameObject() : hit.collider->gameObject();
    Log::Info("name: " + other->name());
    // A player met by the ray is remembered, and fleeing can start from the next frame.
    if (other->CompareTag("Player"))
        player = other->transform();
    // Reflects the ray at the surface: direction (0.6, 0, 0.8) on normal (0, 0, -1) becomes (0.6,
    // 0, -0.8).
    const Vector3 mirrored = d - hit.normal * (2.0f * Vector3::Dot(d, hit.normal));
    if (mirrored != Vector3::zero())
        targetRotation = Quaternion::LookRotation(mirrored);
    // The cooldown starts on a hit alone; resetting the second timer gives the new heading a full
    // interval.
    raycastTimer = 0.0f;
    directionChangeTimer = 0.0f;
}
