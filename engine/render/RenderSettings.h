#pragma once
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine
{
enum class AmbientMode
{
    Skybox,   ///< treated as Trilight from the sky material's colours
    Trilight, ///< sky, equator and ground colours by the normal's height
    Flat      ///< ambientSkyColor everywhere
};
enum class FogMode
{
    Linear,
    Exponential,
    ExponentialSquared
};
template <> struct EnumTraits<AmbientMode>
{
    static constexpr bool kDefined = true;
    static constexpr bool kSaveAsNumber = false;
    static constexpr std::pair<AmbientMode, const char*> kEntries[] = {
        {AmbientMode::Skybox, "Skybox"}, {AmbientMode::Trilight, "Trilight"}, {AmbientMode::Flat, "Flat"}};
};
template <> struct EnumTraits<FogMode>
{
    static constexpr bool kDefined = true;
    static constexpr bool kSaveAsNumber = false;
    static constexpr std::pair<FogMode, const char*> kEntries[] = {{FogMode::Linear, "Linear"},
                                                                   {FogMode::Exponential, "Exponential"},
                                                                   {FogMode::ExponentialSquared, "ExponentialSquared"}};
};

/// The open scene's environment: ambient light, fog, the sky material and the sun.
struct RenderSettings
{
    static inline AmbientMode ambientMode = AmbientMode::Trilight;
    static inline Color ambientSkyColor{0.55f, 0.65f, 0.80f, 1};
    static inline Color ambientEquatorColor{0.45f, 0.47f, 0.45f, 1};
    static inline Color ambientGroundColor{0.25f, 0.23f, 0.20f, 1};
    static inline float ambientIntensity = 1.0f;
    static inline float reflectionIntensity = 1.0f;
    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::Linear;
    static inline Color fogColor{0.70f, 0.78f, 0.85f, 1};
    static inline float fogStartDistance = 0.0f;
    static inline float fogEndDistance = 300.0f;
    static inline float fogDensity = 0.01f;
    /// Drawn where a camera clears to the sky; a default procedural sky when null.
    static inline std::shared_ptr<Material> skybox;
    static inline Ref<Light> sun;

    /// Ambient light for a surface normal (the trilight gradient, or flat), times ambientIntensity.
    static Color AmbientFor(const Vector3& normal);
    /// Fog amount 0..1 at a distance from the camera.
    static float FogFactor(float distance);
    /// The sky material drawn now (skybox, or a shared default).
    static std::shared_ptr<Material> EffectiveSkybox();
    /// Back to the defaults above (scene unload).
    static void Reset();
};

/// Scene-file form of the render settings: applied when it is enabled.
class SceneRenderSettings : public Behaviour
{
    ENGINE_COMPONENT(SceneRenderSettings, Behaviour)
  public:
    AmbientMode ambientMode = AmbientMode::Trilight;
    Color ambientSkyColor = RenderSettings::ambientSkyColor;
    Color ambientEquatorColor = RenderSettings::ambientEquatorColor;
    Color ambientGroundColor = RenderSettings::ambientGroundColor;
    float ambientIntensity = 1.0f;
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor = RenderSettings::fogColor;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    float fogDensity = 0.01f;
    std::shared_ptr<Material> skybox;
    Ref<Light> sun;

    static void Reflect(TypeInfo<SceneRenderSettings>& type);
    void Apply() const;

  protected:
    void OnEnable() override { Apply(); }
};
} // namespace engine
