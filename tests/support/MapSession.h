#pragma once
// Drives the farmer on a loaded map through the keyboard and the mouse only, one frame at a time, so what it
// does can be recorded and replayed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "core/FarmManager.h"
#include "crops/SeedBag.h"
#include "engine/input/InputModule.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/text/Random.h"
#include "engine/ui/UiDriver.h"
#include "implements/HitchModule.h"
#include "implements/HitchPoints.h"
#include "implements/PlanterQuorvane.h"
#include "implements/Trailler_Quorvane.h"
#include "player/PlayerController.h"
#include "vehicles/SimpleVehicleController.h"
#include "vehicles/VehicleStats.h"
#include "vehicles/VehiclesChanger.h"

class MapSession
{
  public:
    /// An object of the open scene by path; a missing one fails the test where it is asked for.
    static engine::GameObject* Find(const char* path)
    {
        engine::GameObject* g = engine::GameObject::Find(path);
        EXPECT_NE(g, nullptr) << path;
        return g;
    }

    explicit MapSession(engine::testing::Harness& h) : h_(h), input_(h.runtime().GetModule<engine::InputModule>()) {}

    engine::InputModule& input() const { return *input_; }
    int frames() const { return frames_; }
    engine::GameObject* Farmer() const { return engine::GameObject::Find("Player"); }
    /// The first registered vehicle made from a template.
    static VehicleStats* Vehicle(const std::string& prefab)
    {
        for (const engine::Ref<VehicleStats>& v : VehiclesChanger::Instance->vehicles)
            if (v && v->prefabName == prefab)
                return v.get();
        return nullptr;
    }

    /// The default map's planter (the first implement that is one).
    static PlanterQuorvane* Planter()
    {
        for (const engine::Ref<engine::GameObject>& g : FarmManager::instance->trailerImplementStats)
            if (g && g->GetComponent<PlanterQuorvane>())
                return g->GetComponent<PlanterQuorvane>();
        return nullptr;
    }
    /// A seed sack of the crop, or null.
    static engine::GameObject* SeedBagOf(const std::string& crop)
    {
        for (const engine::Ref<engine::GameObject>& g : FarmManager::instance->seedsLoadeds)
            if (SeedBag* b = g ? g->GetComponent<SeedBag>() : nullptr; b && ProductName(*b->seedType) == crop)
                return g.get();
        return nullptr;
    }
    /// Turns the view with the mouse, standing still, until the farmer's camera looks at a point.
    bool LookAt(engine::Vector3 point)
    {
        using engine::Mathf;
        auto* walker = Farmer()->GetComponent<PlayerController>();
        return Until(
            [&]
            {
                engine::Transform* cam = walker->cameraTransform.get();
                engine::Vector3 d = point - cam->position();
                float yaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
                float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Mathf::Rad2Deg;
                float turn = Mathf::DeltaAngle(Farmer()->transform()->eulerAngles().y, yaw);
                float tilt = pitch - walker->xRotation;
                if (std::fabs(turn) < 0.5f && std::fabs(tilt) < 0.5f)
                {
                    input_->InjectMouseDelta({0.0f, 0.0f});
                    return true;
                }
                // 0.6 degrees of turn and 0.3 of pitch per point; the pitch falls (the view rises) as the mouse
                // rises.
                input_->InjectMouseDelta(
                    {Mathf::Clamp(turn / 0.6f, -60.0f, 60.0f), Mathf::Clamp(-tilt / 0.3f, -60.0f, 60.0f)});
                return false;
            },
            10.0f);
    }

    /// Starts recording the input to `file` with the session line (the map, the seed, the frame time) that
    /// lets the executable replay it on its own, seeds every random source, opens the map and puts the mouse
    /// there from the start, as in a replay.
    bool OpenRecorded(const std::string& file, std::uint32_t seed, const std::string& map = "Duver Odov")
    {
        engine::RecordedSession session;
        session.map = map;
        session.seed = seed;
        session.frameTime = h_.frameSeconds();
        engine::Random::SeedAll(session.seed);
        bool recording = input_->StartRecording(file, &session);
        bool loaded = h_.LoadScene(session.map);
        input_->InjectMouseDelta({0.0f, 0.0f});
        return recording && loaded;
    }

    /// Runs after every frame (a test that listens to the mixer pulls each frame's sound there).
    std::function<void()> eachFrame;

    void Frame()
    {
        h_.Step();
        if (eachFrame)
            eachFrame();
        ++frames_;
    }
    /// Runs frames until done() or the limit (seconds at 60 frames a second); false when the limit came first.
    bool Until(const std::function<bool()>& done, float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
        {
            if (done())
                return true;
            Frame();
        }
        return done();
    }
    void Wait(float seconds)
    {
        Until([] { return false; }, seconds);
    }
    void Tap(engine::KeyCode key)
    {
        input_->InjectKey(key, true);
        Frame();
        input_->InjectKey(key, false);
        Frame();
    }
    /// A mouse click on the middle of an interface element.
    void Click(const engine::GameObject* target)
    {
        input_->InjectMouseMove(engine::UiDriver::CenterOf(target));
        Frame();
        input_->InjectMouseButton(0, true);
        Frame();
        input_->InjectMouseButton(0, false);
        Frame();
    }
    /// Turns with the mouse toward a point on the ground and walks there, until within `arrive` metres; a sprint
    /// holds Shift while more than 3 m off.
    bool WalkTo(engine::Vector3 target, bool sprint = false, float seconds = 30.0f, float arrive = 0.3f)
    {
        using engine::Mathf;
        bool walking = false;
        bool arrived = Until(
            [&]
            {
                engine::Transform* t = Farmer()->transform();
                engine::Vector3 d = target - t->position();
                d.y = 0.0f;
                if (d.magnitude() < arrive)
                    return true;
                float want = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
                float turn = Mathf::DeltaAngle(t->eulerAngles().y, want);
                // The mouse scheme turns the view by 0.6 degrees per point of mouse travel at 60 frames a second.
                input_->InjectMouseDelta({Mathf::Clamp(turn / 0.6f, -60.0f, 60.0f), 0.0f});
                bool go = std::fabs(turn) < 10.0f;
                if (go != walking)
                {
                    input_->InjectKey(engine::KeyCode::W, go);
                    walking = go;
                }
                if (sprint)
                    input_->InjectKey(engine::KeyCode::LeftShift, walking && d.magnitude() > 3.0f);
                return false;
            },
            seconds);
        input_->InjectKey(engine::KeyCode::W, false);
        if (sprint)
            input_->InjectKey(engine::KeyCode::LeftShift, false);
        Frame();
        return arrived;
    }

    /// Walks to a vehicle's door (0.6 m out from its enter point) and presses enter; true when seated in it.
    bool GetIn(VehicleStats& v, bool sprint = false)
    {
        engine::Vector3 door = v.enterExitPoints[0]->position();
        engine::Vector3 out = door - v.transform()->position();
        out.y = 0.0f;
        if (!WalkTo(door + out.normalized() * 0.6f, sprint))
            return false;
        Tap(engine::KeyCode::E);
        VehiclesChanger* registry = VehiclesChanger::Instance.get();
        return registry && registry->playerInsideVehicle && registry->_nearestVehicle.get() == &v;
    }
    /// Lets go of the throttle, brakes to a standstill and gets out; true when on foot again.
    bool StopAndGetOut(VehicleStats& v)
    {
        input_->InjectKey(engine::KeyCode::W, false);
        input_->InjectKey(engine::KeyCode::S, true);
        bool stopped = Until([&] { return v.vehicle->currentSpeed < 0.5f; }, 20);
        input_->InjectKey(engine::KeyCode::S, false);
        Wait(0.5f);
        Tap(engine::KeyCode::E);
        return stopped && !VehiclesChanger::Instance->playerInsideVehicle;
    }

    /// Walks up to a vehicle's door from 2.5 m out, facing it, and gets in; true when seated.
    bool GetInFacingTheDoor(VehicleStats& v)
    {
        engine::Vector3 door = v.enterExitPoints[0]->position();
        engine::Vector3 out = door - v.transform()->position();
        out.y = 0.0f;
        if (!WalkTo(door + out.normalized() * 2.5f, true, 60.0f))
            return false;
        if (!LookAt(door + engine::Vector3{0.0f, 1.7f, 0.0f}))
            return false;
        if (!WalkTo(door + out.normalized() * 0.6f))
            return false;
        Tap(engine::KeyCode::E);
        Wait(1.2f);
        return VehiclesChanger::Instance->playerInsideVehicle;
    }
    /// Holds D or A while the heading is more than 2 degrees off to that side.
    void Steer(float error)
    {
        input_->InjectKey(engine::KeyCode::D, error > 2.0f);
        input_->InjectKey(engine::KeyCode::A, error < -2.0f);
    }
    /// Follows the line through `from` along `dir` with the throttle held until done(); forward, or backing up
    /// with the rear toward the line's far end.
    bool Follow(engine::Transform* body, engine::Vector3 from, engine::Vector3 dir, bool reverse,
                const std::function<bool()>& done, float seconds)
    {
        using engine::Mathf;
        input_->InjectKey(engine::KeyCode::W, true);
        bool ok = Until(
            [&]
            {
                if (done())
                    return true;
                const engine::Vector3 p = body->position();
                const float along = engine::Vector3::Dot(p - from, dir);
                const engine::Vector3 target = from + dir * (along + 7.0f);
                const engine::Vector3 to = target - p;
                const float want = std::atan2(to.x, to.z) * Mathf::Rad2Deg;
                const float yaw = body->eulerAngles().y + (reverse ? 180.0f : 0.0f);
                const float error = Mathf::DeltaAngle(yaw, want);
                // Backing up, the wheel turns the tail the other way.
                Steer(reverse ? -error : error);
                return false;
            },
            seconds);
        input_->InjectKey(engine::KeyCode::W, false);
        Steer(0.0f);
        return ok;
    }
    /// Brakes a driven vehicle to a standstill and lets it settle.
    bool Stop(SimpleVehicleController* car)
    {
        input_->InjectKey(engine::KeyCode::S, true);
        bool ok = Until([&] { return car->currentSpeed < 0.5f; }, 20.0f);
        input_->InjectKey(engine::KeyCode::S, false);
        Wait(0.5f);
        return ok;
    }

    /// Couples a towed implement to the driven tractor: out onto the implement's line well ahead of its eye,
    /// straight back until the tractor's hitch finds the eye, out on the left, beside the drawbar, and the
    /// interact press on the eye; true once coupled. The tractor must already stand clear of the implement's
    /// side, past its eye.
    bool BackOntoAndCouple(VehicleStats& tractor, Trailler_Quorvane& implement)
    {
        using engine::Vector3;
        engine::Transform* body = tractor.transform();
        SimpleVehicleController* car = tractor.vehicle.get();
        auto* hitch = tractor.GetComponentInChildren<HitchModule>(true);
        auto* point = implement.GetComponent<HitchPoints>();
        engine::Transform* tb = implement.transform();
        const Vector3 eye = tb->position();
        Vector3 axis = tb->forward();
        axis.y = 0.0f;
        axis = axis.normalized();
        if (!hitch || !point ||
            !Follow(
                body, eye + axis * 20.0f, axis, false,
                [&] { return Vector3::Dot(body->position() - eye, axis) > 30.0f; }, 60) ||
            !Stop(car))
            return false;
        for (int i = 0; i < 8 && !car->isReverse; ++i)
            Tap(engine::KeyCode::Alpha4);
        if (!car->isReverse ||
            !Follow(
                body, eye + axis * 40.0f, axis * -1.0f, true, [&] { return hitch->hitchPoint.get() == point; }, 60) ||
            !Stop(car))
            return false;
        Tap(engine::KeyCode::E);
        if (VehiclesChanger::Instance->playerInsideVehicle || !WalkTo(tb->TransformPoint({-2.8f, 0.0f, -0.2f})) ||
            !WalkTo(tb->TransformPoint({-1.5f, 0.0f, -1.5f})) || !LookAt(tb->position()))
            return false;
        Tap(engine::KeyCode::F);
        return Until([&] { return implement.controller.get() == car; }, 10.0f);
    }

    /// Steers a driven vehicle toward a point with A and D while W holds the throttle, until within 2 m;
    /// each() runs every frame.
    bool DriveTo(engine::Transform* car, engine::Vector3 target, const std::function<void()>& each = {},
                 float seconds = 90.0f)
    {
        using engine::Mathf;
        int steer = 0;
        input_->InjectKey(engine::KeyCode::W, true);
        bool arrived = Until(
            [&]
            {
                if (each)
                    each();
                engine::Vector3 d = target - car->position();
                d.y = 0.0f;
                if (d.magnitude() < 2.0f)
                    return true;
                float turn = Mathf::DeltaAngle(car->eulerAngles().y, std::atan2(d.x, d.z) * Mathf::Rad2Deg);
                int want = turn > 4.0f ? 1 : turn < -4.0f ? -1 : 0;
                if (want != steer)
                {
                    input_->InjectKey(engine::KeyCode::D, want > 0);
                    input_->InjectKey(engine::KeyCode::A, want < 0);
                    steer = want;
                }
                return false;
            },
            seconds);
        input_->InjectKey(engine::KeyCode::D, false);
        input_->InjectKey(engine::KeyCode::A, false);
        return arrived;
    }

  private:
    engine::testing::Harness& h_;
    engine::InputModule* input_;
    int frames_ = 0;
};
