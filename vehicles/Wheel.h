#pragma once
#include "engine/content/RefCodec.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Transform.h"

/// One wheel of a driven machine: its physics wheel, its drawn mesh, the support collider it rests on
/// while parked, what it does in the drive line, and its last readings.
struct Wheel
{
    engine::Ref<engine::WheelCollider> collider;
    engine::Ref<engine::Transform> visual; ///< may be absent
    engine::Ref<engine::Collider> fakeCollider;
    bool isDrive = false;
    bool isSteer = false;
    float driveForce = 1.0f;
    int brakeForce = 0;
    bool isGrounded = false;
    float sidewaysSlip = 0.0f;
    float forwardSlip = 0.0f;
    float rotationSpeed = 0.0f; ///< degrees per second, copied each physics step

    /// Puts the drawn wheel where the physics wheel is.
    void PlaceVisual() const
    {
        engine::WheelCollider* c = collider.get();
        engine::Transform* v = visual.get();
        if (!c || !v)
            return;
        engine::Vector3 p;
        engine::Quaternion q;
        c->GetWorldPose(p, q);
        v->SetPositionAndRotation(p, q);
    }

    static void Reflect(engine::TypeInfo<Wheel>& type)
    {
        type.Field("collider", &Wheel::collider)
            .Field("visual", &Wheel::visual)
            .Field("fakeCollider", &Wheel::fakeCollider)
            .Field("isDrive", &Wheel::isDrive)
            .Field("isSteer", &Wheel::isSteer)
            .Field("driveForce", &Wheel::driveForce)
            .Field("brakeForce", &Wheel::brakeForce);
    }
};
