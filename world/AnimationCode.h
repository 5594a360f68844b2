#pragma once
#include "engine/content/RefCodec.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

/// Moves a part between a closed and an open value over a duration: a door or a gate turns, a cover slides,
/// a sign grows. The farmer toggles it; implements play it to a state as a hint.
class AnimationCode : public engine::Behaviour
{
    ENGINE_COMPONENT(AnimationCode, engine::Behaviour)
  public:
    enum class TransformType
    {
        Rotation = 0, ///< local Euler angles, degrees
        Position = 1,
        Scale = 2,
    };

    engine::Ref<engine::Transform> animationTransform; ///< own transform when unset
    engine::Vector3 minValue{-90.0f, 0.0f, 0.0f};      ///< closed
    engine::Vector3 maxValue{-150.0f, 0.0f, 0.0f};     ///< open
    float duration = 1.0f;
    TransformType transformType = TransformType::Rotation;
    bool isOpen = false; ///< the state reached by the last toggle

    static void Reflect(engine::TypeInfo<AnimationCode>& type);

    /// Toggles isOpen and moves to the new state.
    void AnimationPlay();
    /// Moves to the given state; isOpen is left alone.
    void AnimationPlay(bool state);

  protected:
    void Start() override;

  private:
    engine::Routine Move(bool open);
};
