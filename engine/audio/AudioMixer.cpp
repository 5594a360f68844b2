/*
 * Builds a mixer's group tree from JSON and works out a group's volume through its parents.
 * FromJson first creates the groups, then links parents by name through FindGroup, so a group may
 * name a parent listed after it.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>

#include "engine/runtime/Log.h"

namespace engine
{
float AudioMixerGroup::EffectiveVolume() const
{
    // A group at 0.5 under a parent at 0.8 gives 0.4. The depth limit ends the walk even if
    // parents set from code form a ring.
    float v = volume;
    int depth = 0;
    for (const AudioMixerGroup* g = parent.get(); g && depth < 32; g = g->parent.get(), ++depth)
        v *= g->volume;
    return v;
}

std::shared_ptr<AudioMixer> AudioMixer::FromJson(const nlohmann::json& json, const std::string& source)
{
    if (!json.is_object() || !json.contains("groups") || !json["groups"].is_array())
    {
        Log::Warning("Audio: " + source + ": a mixer needs a \"groups\" list");
        return nullptr;
    }
    auto mixer = std::make_shared<AudioMixer>();
    mixer->name = json.value("name", source);
    std::vector<std::string> parents;
    for (const auto& jg : json["groups"])
    {
        if (!jg.is_object() || !jg.contains("name") || !jg["name"].is_string())
        {
            Log::Warning("Audio: " + source + ": a group needs a name; skipped");
            continue;
        }
        auto g = std::make_shared<AudioMixerGroup>();
        g->name = jg["name"].get<std::string>();
        if (jg.contains("volume") && jg["volume"].is_number())
            g->volume = std::clamp(jg["volume"].get<float>(), 0.0f, 1.0f);
        // Pushed together with the group, so parents[i] belongs to groups[i] even when bad entries
        // are skipped.
        parents.push_back(jg.value("parent", std::string()));
        mixer->groups.push_back(g);
    }
    for (std::size_t i = 0; i < mixer->groups.size(); ++i)
    {
        if (parents[i].empty())
            continue;
        auto p = mixer->FindGroup(parents[i]);
        // A group may not hang under itself or its own children.
        bool loop = false;
        // This walk ends because links are added only after passing it, so the chains built so far
        // have no ring.
        for (const AudioMixerGroup* g = p.get(); g; g = g->parent.get())
            loop = loop || g == mixer->groups[i].get();
        if (!p || loop)
            Log::Warning("Audio: " + source + ": group " + mixer->groups[i]->name + ": bad parent " + parents[i]);
        else
            mixer->groups[i]->parent = p;
    }
    return mixer;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(const std::string& groupName) const
{
    // With duplicate names the first group wins.
    for (const auto& g : groups)
        if (g->name == groupName)
            return g;
    return nullptr;
}
} // namespace engine
