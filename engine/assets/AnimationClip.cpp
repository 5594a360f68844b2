/*
 * Poses a tree of nodes from keyframes and plays such clips over time. Animation advances its
 * clock in Update and passes the time to SampleAnimation, which walks to each curve's node by
 * child indices, finds the keys around that time and writes the blended value. current_ is the
 * clip Play() would start, playing_ the one running now, and both share ownership of their clip.
 */
#include "engine/assets/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"

namespace engine
{
namespace
{
Transform* Follow(Transform& root, const std::vector<int>& path)
{
    Transform* t = &root;
    for (int i : path)
    {
        // A path that no longer fits the tree gives null, and the caller skips that curve while
        // the others still play.
        if (i < 0 || i >= t->childCount())
            return nullptr;
        t = t->GetChild(i);
    }
    return t;
}

// The key pair around t and the blend between them.
void Bracket(const std::vector<float>& times, float t, std::size_t& a, std::size_t& b, float& f)
{
    // Needs at least one key and ascending times. upper_bound finds the first key later than t:
    // with keys 0, 1, 3 and t = 2 it gives b = 2, a = 1 and f = (2 - 1) / 2 = 0.5. Before the
    // first or after the last key both ends are the same key.
    auto it = std::upper_bound(times.begin(), times.end(), t);
    if (it == times.begin())
    {
        a = b = 0;
        f = 0.0f;
        return;
    }
    if (it == times.end())
    {
        a = b = times.size() - 1;
        f = 0.0f;
        return;
    }
    b = static_cast<std::size_t>(it - times.begin());
    a = b - 1;
    const float span = times[b] - times[a];
    f = span > 0.0f ? (t - times[a]) / span : 0.0f;
}
} // namespace

void AnimationClip::SampleAnimation(Transform& root, float t) const
{
    t = std::clamp(t, 0.0f, length);
    for (const AnimationCurve3& c : curves)
    {
        if (c.times.empty())
            continue;
        Transform* node = Follow(root, c.path);
        if (!node)
            continue;
        std::size_t a = 0, b = 0;
        float f = 0.0f;
        Bracket(c.times, t, a, b, f);
        switch (c.property)
        {
        case AnimationCurve3::Property::Translation:
            // a is never above b, so testing b covers both keys. Too few values leave the node as
            // it was.
            if (b < c.vectors.size())
                node->SetLocalPosition(Vector3::LerpUnclamped(c.vectors[a], c.vectors[b], f));
            break;
        case AnimationCurve3::Property::Scale:
            if (b < c.vectors.size())
                node->SetLocalScale(Vector3::LerpUnclamped(c.vectors[a], c.vectors[b], f));
            break;
        case AnimationCurve3::Property::Rotation:
            if (b < c.rotations.size())
                node->SetLocalRotation(Quaternion::Slerp(c.rotations[a], c.rotations[b], f));
            break;
        }
    }
}

void Animation::Reflect(TypeInfo<Animation>&) {}

void Animation::AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name)
{
    for (auto& [n, c] : clips_)
        if (n == name)
        {
            // Replacing keeps the slot. A player already running or holding the old clip keeps it
            // alive until the next Play by name.
            c = std::move(clip);
            return;
        }
    clips_.emplace_back(name, std::move(clip));
}

std::shared_ptr<AnimationClip> Animation::GetClip(const std::string& name) const
{
    for (const auto& [n, c] : clips_)
        if (n == name)
            return c;
    return nullptr;
}

bool Animation::Play()
{
    if (!current_)
        return false;
    playing_ = current_;
    // The name is found by comparing clip pointers, so a clip given through SetClip but never
    // added plays with an empty name.
    playingName_.clear();
    for (const auto& [n, c] : clips_)
        if (c == current_)
            playingName_ = n;
    time_ = 0.0f;
    // The first pose is set at once, without waiting for the next Update.
    playing_->SampleAnimation(*transform(), 0.0f);
    return true;
}

bool Animation::Play(const std::string& name)
{
    auto c = GetClip(name);
    if (!c)
        return false;
    current_ = c;
    return Play();
}

void Animation::Stop() { playing_ = nullptr; }

bool Animation::IsPlaying(const std::string& name) const { return playing_ && playingName_ == name; }

void Animation::Update()
{
    if (!playing_)
        return;
    time_ += Time::deltaTime;
    if (time_ >= playing_->length && playing_->wrapMode != WrapMode::Loop)
    {
        // Played once: the clip ends on its last pose.
        playing_->SampleAnimation(*transform(), playing_->length);
        playing_ = nullptr;
        return;
    }
    float t = time_;
    // time_ keeps growing while looping and is folded here: at 5 seconds a clip of 2 seconds is
    // sampled at 1. A clip of length 0 skips fmod, which would give NaN.
    if (playing_->wrapMode == WrapMode::Loop && playing_->length > 0.0f)
        t = std::fmod(time_, playing_->length);
    playing_->SampleAnimation(*transform(), t);
}
} // namespace engine
