#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"

namespace engine
{
class Material;
class Texture;

/// Built-in shader names with their default properties, and the global shader values.
/// A material's own value wins over a global of the same name; a global shows only where the material
/// lacks the property.
class Shader
{
  public:
    static constexpr const char* kStandard = "Standard";         ///< lit: _Color, _MainTex, _Glossiness
    static constexpr const char* kUnlit = "Unlit/Color";         ///< _Color, _MainTex, no lighting
    static constexpr const char* kParticles = "Particles/Unlit"; ///< unlit, vertex colours, alpha blended
    static constexpr const char* kSky = "Sky/Procedural";        ///< _SunSize, _AtmosphereThickness, _SkyTint, ...
    /// Lit ground drawn from a ground-type map: _SplatMap, _GrassColor, _PuddleIntensity.
    static constexpr const char* kTerrain = "Terrain";
    /// A cloud layer that travels with the camera at the far plane: _CloudsBlend (cover), _Alpha, _Tilling.
    static constexpr const char* kClouds = "Clouds";
    /// Blades placed by an instance buffer, bent by a trample mask: _MaskTex, _MaskWorldMin, _MaskWorldMax,
    /// _Radius (hidden beyond it from the camera), _Scale.
    static constexpr const char* kGrass = "Grass";

    /// True for a shader the backend draws; materials of other names draw as Standard.
    static bool Exists(const std::string& name);
    /// Writes the shader's default properties onto a material.
    static void ApplyDefaults(const std::string& name, Material& material);

    static void SetGlobalColor(const std::string& name, const Color& c);
    static void SetGlobalFloat(const std::string& name, float v);
    static void SetGlobalVector(const std::string& name, const Vector4& v);
    static void SetGlobalTexture(const std::string& name, std::shared_ptr<Texture> t);
    static Color GetGlobalColor(const std::string& name);
    static float GetGlobalFloat(const std::string& name);
    static Vector4 GetGlobalVector(const std::string& name);
    static std::shared_ptr<Texture> GetGlobalTexture(const std::string& name);
    static bool HasGlobal(const std::string& name);
    /// Drops every global (runtime shutdown, tests).
    static void ClearGlobals();
};
} // namespace engine
