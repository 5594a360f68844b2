#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Asset.h"
#include "engine/scene/Component.h"

namespace engine
{
class Transform;

enum class WrapMode
{
    Default,
    Once,
    Loop
};

/// Keyframes of one node's translation, rotation or scale, sampled linearly (rotations by slerp).
struct AnimationCurve3
{
    enum class Property
    {
        Translation,
        Rotation,
        Scale
    };
    /// Child indices from the clip player's object down to the animated node.
    std::vector<int> path;
    Property property = Property::Translation;
    std::vector<float> times;     ///< ascending
    std::vector<Vector3> vectors; ///< translation or scale keys
    std::vector<Quaternion> rotations;
};

/// A named set of node curves, as a model file brings them.
class AnimationClip : public Asset
{
  public:
    std::string name;
    WrapMode wrapMode = WrapMode::Default;
    float length = 0.0f;
    std::vector<AnimationCurve3> curves;
    /// Poses the nodes under root at time t (clamped to the clip).
    void SampleAnimation(Transform& root, float t) const;
};

/// The simple clip player: clips by name, one current clip, played once or in a loop.
class Animation : public Behaviour
{
    ENGINE_COMPONENT(Animation, Behaviour)
  public:
    static void Reflect(TypeInfo<Animation>& type);
    /// Adds (or replaces) a clip under name.
    void AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name);
    std::shared_ptr<AnimationClip> GetClip(const std::string& name) const;
    int GetClipCount() const { return static_cast<int>(clips_.size()); }
    /// The current clip, which Play() plays.
    std::shared_ptr<AnimationClip> clip() const { return current_; }
    void SetClip(std::shared_ptr<AnimationClip> c) { current_ = std::move(c); }
    /// Plays the current clip from its start; false when there is none.
    bool Play();
    bool Play(const std::string& name);
    void Stop();
    bool isPlaying() const { return playing_ != nullptr; }
    bool IsPlaying(const std::string& name) const;
    /// Seconds into the playing clip.
    float time() const { return time_; }

  protected:
    void Update() override;

  private:
    std::vector<std::pair<std::string, std::shared_ptr<AnimationClip>>> clips_;
    std::shared_ptr<AnimationClip> current_;
    std::shared_ptr<AnimationClip> playing_;
    std::string playingName_;
    float time_ = 0.0f;
};
} // namespace engine
