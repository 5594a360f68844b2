#pragma once
// Drives the farmer on a loaded map through the keyboard and the mouse only, one frame at a time, so what it
// does can be recorded and replayed.
#include <cmath>
#include <functional>

#include "engine/input/InputModule.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/UiDriver.h"

class MapSession
{
  public:
    explicit MapSession(engine::testing::Harness& h) : h_(h), input_(h.runtime().GetModule<engine::InputModule>()) {}

    engine::InputModule& input() const { return *input_; }
    int frames() const { return frames_; }
    engine::GameObject* Farmer() const { return engine::GameObject::Find("Player"); }

    void Frame()
    {
        h_.Step();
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
    /// Turns with the mouse toward a point on the ground and walks there (sprinting while more than 3 m off).
    bool WalkTo(engine::Vector3 target, bool sprint = false, float seconds = 30.0f)
    {
        using engine::Mathf;
        bool walking = false;
        bool arrived = Until(
            [&]
            {
                engine::Transform* t = Farmer()->transform();
                engine::Vector3 d = target - t->position();
                d.y = 0.0f;
                if (d.magnitude() < 0.3f)
                    return true;
                float want = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
                float turn = Mathf::DeltaAngle(t->eulerAngles().y, want);
                // The mouse scheme turns the view by 0.6 degrees per point of mouse travel at 60 frames a second.
                input_->InjectMouseDelta({Mathf::Clamp(turn / 0.6f, -60.0f, 60.0f), 0.0f});
                bool go = std::fabs(turn) < 10.0f;
                if (go != walking)
                {
                    input_->InjectKey(engine::KeyCode::W, go);
                    if (sprint)
                        input_->InjectKey(engine::KeyCode::LeftShift, go && d.magnitude() > 3.0f);
                    walking = go;
                }
                return false;
            },
            seconds);
        input_->InjectKey(engine::KeyCode::W, false);
        input_->InjectKey(engine::KeyCode::LeftShift, false);
        Frame();
        return arrived;
    }

  private:
    engine::testing::Harness& h_;
    engine::InputModule* input_;
    int frames_ = 0;
};
