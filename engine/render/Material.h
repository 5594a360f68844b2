#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/reflect/Asset.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Texture.h"

namespace engine
{
/// A shader name and a bag of named properties, readable and writable without a GPU.
/// Colours are linear. An unknown name reads as zero (white for textures is the backend's business).
class Material : public Asset
{
  public:
    explicit Material(std::string shaderName = "Standard");
    Material(const Material& o) = default;
    Material& operator=(const Material&) = delete;

    std::string name;
    std::string shader() const { return shader_; }
    /// Switches shader; properties already set stay, missing defaults of the new shader are added.
    void SetShader(const std::string& shaderName);
    int renderQueue = 2000; ///< 3000 and above draws after the opaque pass, blended

    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureScale(Vector2 s) { SetTextureScale("_MainTex", s); }
    void SetMainTextureOffset(Vector2 o) { SetTextureOffset("_MainTex", o); }

    bool HasProperty(const std::string& prop) const;
    bool HasColor(const std::string& prop) const { return colors_.count(prop) != 0; }
    bool HasFloat(const std::string& prop) const { return floats_.count(prop) != 0; }
    bool HasInt(const std::string& prop) const { return ints_.count(prop) != 0; }
    bool HasVector(const std::string& prop) const { return vectors_.count(prop) != 0; }
    bool HasTexture(const std::string& prop) const { return textures_.count(prop) != 0 || arrays_.count(prop) != 0; }

    void SetColor(const std::string& prop, const Color& c);
    Color GetColor(const std::string& prop) const;
    void SetFloat(const std::string& prop, float v);
    float GetFloat(const std::string& prop) const;
    void SetInt(const std::string& prop, int v);
    int GetInt(const std::string& prop) const;
    void SetVector(const std::string& prop, const Vector4& v);
    Vector4 GetVector(const std::string& prop) const;
    void SetTexture(const std::string& prop, std::shared_ptr<Texture> t);
    std::shared_ptr<Texture> GetTexture(const std::string& prop) const;
    void SetTextureArray(const std::string& prop, std::shared_ptr<Texture2DArray> t);
    std::shared_ptr<Texture2DArray> GetTextureArray(const std::string& prop) const;
    /// Scale and offset of a texture property (the shader's "_ST" vector); default (1, 1) and (0, 0).
    void SetTextureScale(const std::string& prop, Vector2 s);
    void SetTextureOffset(const std::string& prop, Vector2 o);
    Vector2 GetTextureScale(const std::string& prop) const;
    Vector2 GetTextureOffset(const std::string& prop) const;

    void EnableKeyword(const std::string& k);
    void DisableKeyword(const std::string& k);
    bool IsKeywordEnabled(const std::string& k) const { return keywords_.count(k) != 0; }

    /// Bumped by every change, so the backend can tell a material changed.
    std::uint64_t version() const { return version_; }

    /// The content-file form: {"shader", "color", "mainTexture", "tiling", "offset", "floats", "ints",
    /// "colors", "vectors", "textures", "keywords", "renderQueue"}. Bad entries get a warning and are skipped.
    void ReadJson(const Json& form, ReadContext& ctx);
    Json WriteJson() const;

    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, int>& ints() const { return ints_; }
    const std::map<std::string, Vector4>& vectors() const { return vectors_; }
    const std::map<std::string, std::shared_ptr<Texture>>& textures() const { return textures_; }

  private:
    std::string shader_;
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, int> ints_;
    std::map<std::string, Vector4> vectors_; // "<tex>_ST" holds tiling (xy) and offset (zw)
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::string, std::shared_ptr<Texture2DArray>> arrays_;
    std::set<std::string> keywords_;
    std::uint64_t version_ = 1;
};

/// Per-draw overrides for instanced draws (for example a vec4 "_Offset"); they win over the material.
struct MaterialPropertyBlock
{
    std::map<std::string, Color> colors;
    std::map<std::string, float> floats;
    std::map<std::string, Vector4> vectors;
    void SetColor(const std::string& n, const Color& c) { colors[n] = c; }
    void SetFloat(const std::string& n, float v) { floats[n] = v; }
    void SetVector(const std::string& n, const Vector4& v) { vectors[n] = v; }
    bool empty() const { return colors.empty() && floats.empty() && vectors.empty(); }
};

/// Scene files name a material by content path ("materials/Barn") or give it inline ({"shader": ...}).
template <> struct Codec<std::shared_ptr<Material>>
{
    static void Write(Json& out, const std::shared_ptr<Material>& v, WriteContext&);
    static void Read(const Json& in, std::shared_ptr<Material>& v, ReadContext& ctx);
};
/// Textures are named by content path (a PNG under content/).
template <> struct Codec<std::shared_ptr<Texture2D>>
{
    static void Write(Json& out, const std::shared_ptr<Texture2D>& v, WriteContext&);
    static void Read(const Json& in, std::shared_ptr<Texture2D>& v, ReadContext& ctx);
};
} // namespace engine
