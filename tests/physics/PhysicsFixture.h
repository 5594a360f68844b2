#pragma once
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/testing/Harness.h"

namespace physics_test
{
using namespace engine;

/// A runtime with the physics module, an empty scene and helpers to build boxes and step fixed steps.
class PhysicsFixture : public ::testing::Test
{
  protected:
    PhysicsFixture()
    {
        Layers::Reset();
        harness.NewScene("Physics");
    }

    /// A static box (no body) of the given size centred at position.
    BoxCollider* StaticBox(const std::string& name, const Vector3& position, const Vector3& size)
    {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(position);
        auto* box = g->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }
    /// A dynamic box with a body of the given mass.
    Rigidbody* DynamicBox(const std::string& name, const Vector3& position, const Vector3& size, float mass = 1.0f)
    {
        BoxCollider* box = StaticBox(name, position, size);
        auto* rb = box->gameObject()->AddComponent<Rigidbody>();
        rb->mass = mass;
        return rb;
    }
    BoxCollider* Ground() { return StaticBox("Ground", {0, -0.5f, 0}, {400, 1, 400}); }

    /// Steps frames of exactly one fixed step each.
    void Steps(int n) { harness.Step(n, Time::fixedDeltaTime); }
    void Seconds(float s) { Steps(static_cast<int>(s / Time::fixedDeltaTime + 0.5f)); }
    PhysicsModule& module() { return *harness.runtime().GetModule<PhysicsModule>(); }

    engine::testing::Harness harness;
};
} // namespace physics_test
