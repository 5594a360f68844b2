/*
 * Turns a state's parts from the rotation they have to the state's poses over its length.
 * SetTrigger picks the state, restarts the clock and records the starting rotations; Update
 * advances the clock and Pose blends. The parts, poses and from_ lists are paired by index.
 */
#include "world/StateAnimator.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"

using namespace engine;

void AnimatorState::Reflect(TypeInfo<AnimatorState>& type)
{
    type.Field("name", &AnimatorState::name)
        .Field("tag", &AnimatorState::tag)
        .Field("trigger", &AnimatorState::trigger)
        .Field("length", &AnimatorState::length)
        .Field("parts", &AnimatorState::parts)
        .Field("poses", &AnimatorState::poses);
}

void StateAnimator::Reflect(TypeInfo<StateAnimator>& type)
{
    type.Field("states", &StateAnimator::states).Field("startState", &StateAnimator::startState);
}

void StateAnimator::Start()
{
    // A trigger may have entered a state before Start runs; that state is kept.
    if (current_ >= 0 || states.empty())
        return;
    // With 3 states, a startState of 7 becomes 2.
    current_ = std::clamp(startState, 0, static_cast<int>(states.size()) - 1);
    AnimatorState& s = states[static_cast<std::size_t>(current_)];
    // A full clock puts normalised time at 1, so Update does not blend the start state.
    elapsed_ = s.length;
    for (std::size_t i = 0; i < s.parts.size() && i < s.poses.size(); ++i)
        if (Transform* part = s.parts[i].get())
            part->SetLocalRotation(Quaternion::Euler(s.poses[i]));
}

void StateAnimator::SetTrigger(const std::string& trigger)
{
    for (std::size_t i = 0; i < states.size(); ++i)
        if (!states[i].trigger.empty() && states[i].trigger == trigger)
        {
            // Puts the start pose in place first, so the rotations recorded below begin from it.
            if (current_ < 0)
                Start();
            current_ = static_cast<int>(i);
            elapsed_ = 0.0f;
            from_.clear();
            // An empty part still gets an entry, which keeps the indices aligned.
            for (const Ref<Transform>& part : states[i].parts)
                from_.push_back(part ? part->localRotation() : Quaternion::identity());
            return;
        }
}

float StateAnimator::GetFloat(const std::string& name) const
{
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

const std::string& StateAnimator::currentTag() const
{
    static const std::string none;
    return current_ < 0 ? none : states[static_cast<std::size_t>(current_)].tag;
}

const std::string& StateAnimator::currentName() const
{
    static const std::string none;
    return current_ < 0 ? none : states[static_cast<std::size_t>(current_)].name;
}

float StateAnimator::normalizedTime() const
{
    if (current_ < 0)
        return 0.0f;
    const float length = states[static_cast<std::size_t>(current_)].length;
    // A state without length counts as finished at once and avoids dividing by zero.
    return length > 0.0f ? elapsed_ / length : 1.0f;
}

void StateAnimator::Update()
{
    if (current_ < 0)
        return;
    // Read before the clock advances, so the frame that crosses 1 still poses: from 0.98 to 1.03,
    // clamped to exactly the end pose.
    const bool moving = normalizedTime() < 1.0f;
    elapsed_ += Time::deltaTime;
    if (moving)
        Pose();
}

void StateAnimator::Pose()
{
    AnimatorState& s = states[static_cast<std::size_t>(current_)];
    const float k = Mathf::Clamp01(normalizedTime());
    for (std::size_t i = 0; i < s.parts.size() && i < s.poses.size() && i < from_.size(); ++i)
        if (Transform* part = s.parts[i].get())
            part->SetLocalRotation(Quaternion::Slerp(from_[i], Quaternion::Euler(s.poses[i]), k));
}
