#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reflect/Asset.h"

namespace engine
{
/// A named output bus; sources routed to it are scaled by its volume and its parents'.
class AudioMixerGroup : public Asset
{
  public:
    std::string name;
    float volume = 1.0f; ///< linear, 0..1
    std::shared_ptr<AudioMixerGroup> parent;

    float EffectiveVolume() const;
};

/// A mixer asset: named groups from content ({"groups": [{"name", "volume", "parent"}]}).
/// Scene files name a group as "<mixer path>:<group name>".
class AudioMixer : public Asset
{
  public:
    std::string name;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups;

    static std::shared_ptr<AudioMixer> FromJson(const nlohmann::json& json, const std::string& source);
    std::shared_ptr<AudioMixerGroup> FindGroup(const std::string& groupName) const;
};
} // namespace engine
