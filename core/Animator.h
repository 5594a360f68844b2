#pragma once
#include <map>
#include <string>

#include "engine/scene/Component.h"

/// The parameters and triggers of an animated model. Pose components on the same object read them and move
/// the model's parts; while this component is disabled they hold the last pose.
class Animator : public engine::Behaviour
{
    ENGINE_COMPONENT(Animator, engine::Behaviour)
  public:
    static void Reflect(engine::TypeInfo<Animator>& type);

    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    float GetFloat(const std::string& name) const;
    /// Fires a trigger: counted for good, and pending until a pose takes it.
    void SetTrigger(const std::string& name);
    /// True once for each firing not yet taken.
    bool TakeTrigger(const std::string& name);
    /// How often the trigger has fired since the model was made.
    int TriggerCount(const std::string& name) const;

  private:
    std::map<std::string, float> floats_;
    std::map<std::string, int> fired_;
    std::map<std::string, int> pending_;
};
