#pragma once
// A box tractor with a rear hitch module and a box implement behind it, built in code, with listeners on
// both sides that write each coupling call into one journal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "implements/HitchModule.h"
#include "implements/HitchPoints.h"
#include "implements/IHitchConnectable.h"
#include "vehicles/SimpleVehicleController.h"

namespace implements_test
{
using namespace engine;

inline std::vector<std::string>& Heard()
{
    static std::vector<std::string> heard;
    return heard;
}

/// Writes "label+module" on coupling and "label-module" on uncoupling.
class Listener : public Behaviour, public IHitchConnectable
{
    ENGINE_COMPONENT(Listener, Behaviour)
  public:
    std::string label;
    void OnHitchConnected(HitchModule& m) override { Heard().push_back(label + "+" + m.gameObject()->name()); }
    void OnHitchDisconnected(HitchModule& m) override { Heard().push_back(label + "-" + m.gameObject()->name()); }
};

class HitchFixture : public ::testing::Test
{
  protected:
    HitchFixture()
    {
        RegisterGameTypes();
        Fresh();
    }

    /// A new scene with only the ground, and an empty journal.
    void Fresh()
    {
        harness.NewScene("Hitching");
        Heard().clear();
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {200, 1, 200};
    }

    static Listener* Listen(GameObject* g, const std::string& label)
    {
        auto* l = g->AddComponent<Listener>();
        l->label = label;
        return l;
    }

    /// A kinematic box "tractor" facing +z whose module sits behind it: the pin (joint target and fixed
    /// point) at (0, 0.6, z - 2.5), inside a trigger 1.6 m across.
    HitchModule* Tractor(const std::string& name, float z = 0.0f, bool driver = true)
    {
        GameObject* t = GameObject::Create(name);
        t->transform()->SetPosition({0, 0, z});
        auto* hull = GameObject::Create("Hull", t->transform());
        hull->transform()->SetLocalPosition({0, 0.8f, 0});
        hull->AddComponent<BoxCollider>()->size = {2, 1, 4};
        auto* rb = t->AddComponent<Rigidbody>();
        rb->mass = 2000.0f;
        rb->isKinematic = true;
        if (driver)
        {
            t->AddComponent<SimpleVehicleController>();
            Listen(t, name + "1");
            Listen(t, name + "2");
        }
        return Module(t->transform(), "Hitch Module", {0, 0.6f, -2.5f});
    }

    /// A module with its trigger 1.6 m across, its joint, pin, fixed point and icon, on a child of parent.
    static HitchModule* Module(Transform* parent, const std::string& name, const Vector3& at)
    {
        GameObject* m = GameObject::Create(name, parent);
        m->transform()->SetLocalPosition(at);
        auto* trigger = m->AddComponent<BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = {1.6f, 1.6f, 1.6f};
        GameObject* get = GameObject::Create("HitchGetPos", m->transform());
        auto* joint = get->AddComponent<ConfigurableJoint>();
        joint->xMotion = joint->yMotion = joint->zMotion = ConfigurableJointMotion::Locked;
        GameObject* pin = GameObject::Create("HitchJointPos", m->transform());
        GameObject* fixed = GameObject::Create("HitchFixedPos", m->transform());
        GameObject* icon = GameObject::Create("Icon", m->transform());
        icon->SetActive(false);
        auto* module = m->AddComponent<HitchModule>();
        module->hitchGetPos = get->transform();
        module->hitchJointPos = pin->transform();
        module->hitchFixedPos = fixed->transform();
        module->iconHitch = icon;
        return module;
    }

    /// A 400 kg box implement whose origin (its drawbar eye) stands at eyeZ, 0.6 m up; its body lies behind.
    HitchPoints* Implement(const std::string& name, float eyeZ, HitchPoints::HitchType type)
    {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition({0, 0.6f, eyeZ});
        auto* body = GameObject::Create("Body", g->transform());
        body->transform()->SetLocalPosition({0, -0.1f, -2.0f});
        body->AddComponent<BoxCollider>()->size = {1.5f, 1.0f, 3.0f};
        auto* eye = GameObject::Create("Engate", g->transform());
        eye->tag = "Hitch";
        auto* eyeBox = eye->AddComponent<BoxCollider>();
        eyeBox->isTrigger = true;
        eyeBox->size = {0.3f, 0.3f, 0.3f};
        GameObject* stand = GameObject::Create("Stand", g->transform());
        auto* rb = g->AddComponent<Rigidbody>();
        rb->mass = 400.0f;
        auto* point = g->AddComponent<HitchPoints>();
        point->rigidbodyTarget = rb;
        point->stand = stand;
        point->hitchType = type;
        Listen(g, name + "1");
        Listen(g, name + "2");
        return point;
    }

    void Steps(int n) { harness.Step(n, Time::fixedDeltaTime); }
    void Seconds(float s) { Steps(static_cast<int>(s / Time::fixedDeltaTime + 0.5f)); }
    /// Steps until the easing has ended; false after 5 simulated seconds.
    bool EaseIn(HitchModule* m)
    {
        for (int i = 0; i < 250; ++i)
        {
            Steps(1);
            if (!m->isHitchingInProgress)
                return true;
        }
        return false;
    }
    static std::string HeardText()
    {
        std::string s;
        for (const std::string& h : Heard())
            s += (s.empty() ? "" : " ") + h;
        return s;
    }

    engine::testing::Harness harness;
};
} // namespace implements_test
