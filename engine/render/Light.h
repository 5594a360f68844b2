#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine
{
enum class LightType
{
    Directional,
    Point,
    Spot
};
enum class LightShadows
{
    None,
    Hard,
    Soft
};
template <> struct EnumTraits<LightType>
{
    static constexpr bool kDefined = true;
    static constexpr bool kSaveAsNumber = false;
    static constexpr std::pair<LightType, const char*> kEntries[] = {
        {LightType::Directional, "Directional"}, {LightType::Point, "Point"}, {LightType::Spot, "Spot"}};
};
template <> struct EnumTraits<LightShadows>
{
    static constexpr bool kDefined = true;
    static constexpr bool kSaveAsNumber = false;
    static constexpr std::pair<LightShadows, const char*> kEntries[] = {
        {LightShadows::None, "None"}, {LightShadows::Hard, "Hard"}, {LightShadows::Soft, "Soft"}};
};

/// A light: the directional sun (it shines along its object's forward axis), or a point or spot lamp.
class Light : public Behaviour
{
    ENGINE_COMPONENT(Light, Behaviour)
  public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;     ///< point and spot
    float spotAngle = 30.0f; ///< full cone, degrees
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;

    static void Reflect(TypeInfo<Light>& type);

    /// Enabled lights, in the order they were enabled.
    static const std::vector<Light*>& All();
    /// RenderSettings::sun when set and enabled, else the brightest enabled directional light.
    static Light* main();
    /// Up to count enabled point and spot lamps, nearest first: lamps whose range reaches the point by their
    /// distance, then the others by how far their reach falls short of it.
    static std::vector<Light*> NearestLamps(const Vector3& point, int count);

  protected:
    void OnEnable() override;
    void OnDisable() override;
};
} // namespace engine
