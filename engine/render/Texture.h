#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/reflect/Asset.h"

namespace engine
{
enum class TextureFormat
{
    RGBA32,   ///< 4 bytes per texel
    RGB24,    ///< 3 bytes per texel, alpha reads as 1
    RGBAFloat ///< 4 floats per texel (also stands in for half-float targets)
};

enum class FilterMode
{
    Point,
    Bilinear,
    Trilinear
};

enum class TextureWrapMode
{
    Repeat,
    Clamp
};

/// Pixels held on the CPU, row 0 at v = 0, linear. The CPU copy is the truth; the GPU gets a mirror when
/// Apply bumps the version.
class Texture : public Asset
{
  public:
    Texture() = default;
    Texture(int width, int height, TextureFormat format);
    ~Texture() override;
    Texture(const Texture& o);
    Texture& operator=(const Texture&) = delete;

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    int bytesPerPixel() const { return BytesPerPixel(format_); }
    static int BytesPerPixel(TextureFormat f);

    /// Outside the image the wrap mode decides (repeat or clamp to the edge).
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    /// Clamped bilinear sample at texel centres: u = (x + 0.5) / width reads texel x exactly.
    Color GetPixelBilinear(float u, float v) const;
    std::vector<Color> GetPixels() const;
    /// Needs width * height colours; anything else is refused with a log line.
    bool SetPixels(const std::vector<Color>& colors);
    std::vector<Rgba8> GetPixels32() const;
    bool SetPixels32(const std::vector<Rgba8>& colors);
    void Fill(const Color& c);

    const std::vector<std::uint8_t>& GetRawTextureData() const { return data_; }
    std::vector<std::uint8_t>& rawData() { return data_; }
    /// Needs exactly width * height * bytesPerPixel bytes; anything else is refused with a log line.
    bool LoadRawTextureData(const std::vector<std::uint8_t>& bytes);

    /// New size (and format); the pixels become transparent black.
    void Reinitialize(int width, int height, TextureFormat format);
    void Reinitialize(int width, int height) { Reinitialize(width, height, format_); }

    /// Marks the pixels for upload before the next draw.
    void Apply() { ++version_; }
    std::uint64_t version() const { return version_; }
    /// Unique per texture, for the GPU mirror's cache.
    std::uint64_t uid() const { return uid_; }

    /// PNG bytes of the image (top row first in the file, as PNG wants); float texels round to 8 bits.
    std::vector<std::uint8_t> EncodeToPNG() const;

  protected:
    int width_ = 0;
    int height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA32;
    std::vector<std::uint8_t> data_;
    std::uint64_t version_ = 1;
    std::uint64_t uid_ = NextUid();

  private:
    static std::uint64_t NextUid();
    std::size_t Offset(int x, int y) const;
    int WrapCoord(int v, int size) const;
};

/// A texture made or loaded by code or content.
class Texture2D : public Texture
{
  public:
    Texture2D() = default;
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);

    bool mipChain = false;

    /// Decodes PNG (or JPEG) bytes into this texture as RGBA32; false and a log line on bad data, pixels kept.
    bool LoadImage(const std::vector<std::uint8_t>& bytes);
    bool Resize(int width, int height)
    {
        Reinitialize(width, height);
        return true;
    }
    /// Copies a rectangle of another texture's CPU image (a render target's read-back) to (destX, destY).
    void ReadPixels(const Texture& source, const Rect& rect, int destX, int destY);

    /// 1x1 white, the stand-in where a material has no texture.
    static std::shared_ptr<Texture2D> whiteTexture();
};

/// A target a camera or a blit draws into; it keeps its CPU image like every texture.
class RenderTexture : public Texture
{
  public:
    RenderTexture(int width, int height, int depthBits = 24, TextureFormat format = TextureFormat::RGBA32);

    int depth = 24;
    bool Create() { return true; }
    void Release() {}
    bool IsCreated() const { return true; }
    /// Set by the backend after a camera drew into this target and its pixels were read back.
    void MarkUpdated() { Apply(); }

    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 0,
                                                       TextureFormat format = TextureFormat::RGBA32);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt);
};

/// Equal-sized slices (the layers of a ground blend), each a CPU image.
class Texture2DArray : public Asset
{
  public:
    Texture2DArray(int width, int height, int depth, TextureFormat format = TextureFormat::RGBA32);

    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return static_cast<int>(slices_.size()); }
    Texture& slice(int index) { return slices_.at(static_cast<std::size_t>(index)); }
    const Texture& slice(int index) const { return slices_.at(static_cast<std::size_t>(index)); }
    /// Copies a texture into a slice; a texture of another size is resampled bilinearly (logged).
    void CopyFrom(const Texture& source, int sliceIndex);
    void Apply() { ++version_; }
    std::uint64_t version() const { return version_; }

  private:
    int width_;
    int height_;
    std::vector<Texture> slices_;
    std::uint64_t version_ = 1;
};

/// Reads PNG/JPEG bytes from a file into a new texture; null and a log line when it cannot.
std::shared_ptr<Texture2D> LoadTextureFile(const std::string& file);
/// Bilinear resample of the whole source into the whole destination (texel centres; clamped).
void ResampleBilinear(const Texture& source, Texture& dest);
} // namespace engine
