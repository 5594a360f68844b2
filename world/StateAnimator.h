#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/content/RefCodec.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

/// One state of an animator: a trigger enters it, and over its length it turns its parts to their poses.
struct AnimatorState
{
    static constexpr const char* kTypeName = "AnimatorState";
    std::string name;
    std::string tag;
    std::string trigger;                               ///< the trigger that enters this state ("" for none)
    float length = 1.0f;                               ///< seconds from entering to normalised time 1
    std::vector<engine::Ref<engine::Transform>> parts; ///< the parts it moves (none: a state without motion)
    std::vector<engine::Vector3> poses;                ///< each part's local rotation at normalised time 1, same order

    static void Reflect(engine::TypeInfo<AnimatorState>& type);
};

/// A small state machine for machine motions: a trigger moves to the state that listens for it, and the
/// current state's tag and normalised time say how far a motion has come. Float parameters carry values
/// from one animator to another (a walk's pace to a carried tool).
class StateAnimator : public engine::Behaviour
{
    ENGINE_COMPONENT(StateAnimator, engine::Behaviour)
  public:
    std::vector<AnimatorState> states;
    int startState = 0; ///< the state it begins in, already at its end pose

    static void Reflect(engine::TypeInfo<StateAnimator>& type);

    /// Enters the state that listens for this trigger; a trigger no state listens for does nothing.
    void SetTrigger(const std::string& trigger);
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    float GetFloat(const std::string& name) const;
    /// The current state's tag ("" without states).
    const std::string& currentTag() const;
    const std::string& currentName() const;
    /// Seconds in the current state over its length; it keeps growing past 1.
    float normalizedTime() const;
    /// The current state is tagged so and has reached normalised time 1.
    bool Finished(const std::string& tag) const { return currentTag() == tag && normalizedTime() >= 1.0f; }

  protected:
    void Start() override;
    void Update() override;

  private:
    void Pose();

    int current_ = -1;
    float elapsed_ = 0.0f;
    std::vector<engine::Quaternion> from_;
    std::map<std::string, float> floats_;
};
