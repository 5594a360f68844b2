/*
 * Stores pixels as one tightly packed byte array and converts to and from colours according to the
 * format. Reinitialize keeps the size, format and array length in step, and Offset relies on that.
 * Pixel writes alone do not bump the version: after SetPixel, Fill, LoadRawTextureData or
 * ReadPixels the caller must call Apply for the GPU mirror to follow. Loading, resampling and
 * slice copies do it themselves.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/render/GpuRelease.h"
#include "engine/runtime/Log.h"

namespace engine
{
namespace
{
std::uint8_t ToByte(float v)
{
    // Round to nearest: truncation would turn some codes n into n - 1 on a float round trip.
    return static_cast<std::uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f);
}
} // namespace

std::uint64_t Texture::NextUid()
{
    // Atomic, so textures created on different threads still get distinct ids.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

int Texture::BytesPerPixel(TextureFormat f)
{
    switch (f)
    {
    case TextureFormat::RGBA32:
        return 4;
    case TextureFormat::RGB24:
        return 3;
    case TextureFormat::RGBAFloat:
        return 16;
    }
    // Reached only by a value outside the enum.
    return 4;
}

Texture::Texture(int width, int height, TextureFormat format) { Reinitialize(width, height, format); }

// Leaves out uid_ and version_, so the copy takes a fresh id and version 1. With a shared id, two
// textures would claim one GPU object, and destroying either would release it for both.
Texture::Texture(const Texture& o)
    : Asset(o), name(o.name), filterMode(o.filterMode), wrapMode(o.wrapMode), width_(o.width_), height_(o.height_),
      format_(o.format_), data_(o.data_)
{
}

Texture::~Texture() { detail::ReleaseGpuObject(detail::GpuKind::Texture, uid_); }

void Texture::Reinitialize(int width, int height, TextureFormat format)
{
    // Multiplies in 64 bits because 65536 x 65536 would overflow an int. The cap is 2^28 texels,
    // so 16384 x 16384 just passes; a refused size leaves an empty 0 x 0 texture.
    if (width < 0 || height < 0 || static_cast<long long>(width) * height > (1LL << 28))
    {
        Log::Warning("Texture '" + name + "': refused size " + std::to_string(width) + "x" + std::to_string(height));
        width = height = 0;
    }
    width_ = width;
    height_ = height;
    format_ = format;
    data_.assign(static_cast<std::size_t>(width) * height * BytesPerPixel(format), 0);
    Apply();
}

// Needs size above zero, which GetPixel checks before calling.
int Texture::WrapCoord(int v, int size) const
{
    if (wrapMode == TextureWrapMode::Clamp)
        return std::clamp(v, 0, size - 1);
    int m = v % size;
    // The remainder takes the sign of v: -1 with size 4 gives -1, which becomes 3.
    return m < 0 ? m + size : m;
}

// Does no range check. For a width of 4 in RGB24, texel (1, 2) starts at byte (2 * 4 + 1) * 3 =
// 27.
std::size_t Texture::Offset(int x, int y) const
{
    return (static_cast<std::size_t>(y) * width_ + x) * BytesPerPixel(format_);
}

Color Texture::GetPixel(int x, int y) const
{
    if (width_ == 0 || height_ == 0)
        return {};
    const std::uint8_t* p = data_.data() + Offset(WrapCoord(x, width_), WrapCoord(y, height_));
    switch (format_)
    {
    case TextureFormat::RGBA32:
        return Rgba8(p[0], p[1], p[2], p[3]).ToColor();
    case TextureFormat::RGB24:
        return Rgba8(p[0], p[1], p[2], 255).ToColor();
    case TextureFormat::RGBAFloat:
    {
        Color c;
        // Needs Color to be exactly 16 bytes, the texel size BytesPerPixel gives for this format.
        std::memcpy(&c, p, sizeof(Color));
        return c;
    }
    }
    return {};
}

void Texture::SetPixel(int x, int y, const Color& c)
{
    // Writes outside the image are dropped, whereas reads wrap or clamp.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    std::uint8_t* p = data_.data() + Offset(x, y);
    switch (format_)
    {
    case TextureFormat::RGBA32:
        p[3] = ToByte(c.a);
        // Only alpha differs between the two byte formats, so RGBA32 goes on to share the RGB
        // writes.
        [[fallthrough]];
    case TextureFormat::RGB24:
        p[0] = ToByte(c.r);
        p[1] = ToByte(c.g);
        p[2] = ToByte(c.b);
        break;
    case TextureFormat::RGBAFloat:
        std::memcpy(p, &c, sizeof(Color));
        break;
    }
}

Color Texture::GetPixelBilinear(float u, float v) const
{
    // Non-finite coordinates are rejected because converting NaN to an int is undefined.
    if (width_ == 0 || height_ == 0 || !std::isfinite(u) || !std::isfinite(v))
        return {};
    // Moves from texel edges to texel centres. At width 4, u = 0.375 gives 1.0, exactly texel 1,
    // and u = 0.5 gives 1.5, halfway between texels 1 and 2. The clamp keeps both neighbours
    // inside the image, so wrapMode has no effect here.
    float fx = Mathf::Clamp(u * width_ - 0.5f, 0.0f, static_cast<float>(width_ - 1));
    float fy = Mathf::Clamp(v * height_ - 0.5f, 0.0f, static_cast<float>(height_ - 1));
    int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    int x1 = std::min(x0 + 1, width_ - 1), y1 = std::min(y0 + 1, height_ - 1);
    float tx = fx - x0, ty = fy - y0;
    Color a = Color::Lerp(GetPixel(x0, y0), GetPixel(x1, y0), tx);
    Color b = Color::Lerp(GetPixel(x0, y1), GetPixel(x1, y1), tx);
    return Color::Lerp(a, b, ty);
}

std::vector<Color> Texture::GetPixels() const
{
    std::vector<Color> out;
    out.reserve(static_cast<std::size_t>(width_) * height_);
    // Row by row from row 0, so texel (x, y) lands at index y * width + x; SetPixels reads the
    // same order.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            out.push_back(GetPixel(x, y));
    return out;
}

bool Texture::SetPixels(const std::vector<Color>& colors)
{
    if (colors.size() != static_cast<std::size_t>(width_) * height_)
    {
        // The int product cannot overflow, because Reinitialize caps it at 2^28.
        Log::Warning("Texture '" + name + "': SetPixels needs " + std::to_string(width_ * height_) + " colours, got " +
                     std::to_string(colors.size()));
        return false;
    }
    for (int y = 0, i = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x, ++i)
            SetPixel(x, y, colors[static_cast<std::size_t>(i)]);
    return true;
}

std::vector<Rgba8> Texture::GetPixels32() const
{
    std::vector<Rgba8> out;
    out.reserve(static_cast<std::size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
        {
            // Only float texels need converting; byte formats are copied as they are, without a
            // trip through floats.
            if (format_ == TextureFormat::RGBAFloat)
                out.push_back(Rgba8::FromColor(GetPixel(x, y)));
            else
            {
                const std::uint8_t* p = data_.data() + Offset(x, y);
                out.emplace_back(p[0], p[1], p[2], format_ == TextureFormat::RGBA32 ? p[3] : 255);
            }
        }
    return out;
}

bool Texture::SetPixels32(const std::vector<Rgba8>& colors)
{
    if (colors.size() != static_cast<std::size_t>(width_) * height_)
    {
        Log::Warning("Texture '" + name + "': SetPixels32 needs " + std::to_string(width_ * height_) +
                     " colours, got " + std::to_string(colors.size()));
        return false;
    }
    for (int y = 0, i = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x, ++i)
        {
            const Rgba8& c = colors[static_cast<std::size_t>(i)];
            if (format_ == TextureFormat::RGBAFloat)
                SetPixel(x, y, c.ToColor());
            else
            {
                std::uint8_t* p = data_.data() + Offset(x, y);
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                if (format_ == TextureFormat::RGBA32)
                    p[3] = c.a;
            }
        }
    return true;
}

void Texture::Fill(const Color& c)
{
    if (width_ == 0 || height_ == 0)
        return;
    // SetPixel converts the colour to the stored format once, then the loop repeats those bytes.
    // It starts at the second texel, so source and destination never overlap.
    SetPixel(0, 0, c);
    std::size_t bpp = static_cast<std::size_t>(bytesPerPixel());
    for (std::size_t i = bpp; i < data_.size(); i += bpp)
        std::memcpy(data_.data() + i, data_.data(), bpp);
}

bool Texture::LoadRawTextureData(const std::vector<std::uint8_t>& bytes)
{
    // Accepting another length would break the match between data_ and the size that Offset
    // depends on.
    if (bytes.size() != data_.size())
    {
        Log::Warning("Texture '" + name + "': raw data of " + std::to_string(bytes.size()) + " bytes, expected " +
                     std::to_string(data_.size()));
        return false;
    }
    data_ = bytes;
    return true;
}

std::vector<std::uint8_t> Texture::EncodeToPNG() const
{
    std::vector<std::uint8_t> out;
    if (width_ == 0 || height_ == 0)
        return out;
    // PNG stores the top row first; our row 0 is the bottom.
    std::vector<Rgba8> px = GetPixels32();
    std::vector<std::uint8_t> flipped(px.size() * 4);
    // Row y goes to height - 1 - y: in a 3-row image, row 0 becomes row 2. The copy treats an
    // Rgba8 as four packed bytes.
    for (int y = 0; y < height_; ++y)
        std::memcpy(flipped.data() + static_cast<std::size_t>(height_ - 1 - y) * width_ * 4,
                    px.data() + static_cast<std::size_t>(y) * width_, static_cast<std::size_t>(width_) * 4);
    // A lambda without captures converts to the C callback stb expects, so the output vector
    // travels through the context pointer.
    auto sink = [](void* ctx, void* data, int size)
    {
        auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
        v->insert(v->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    };
    stbi_write_png_to_func(sink, &out, width_, height_, 4, flipped.data(), width_ * 4);
    return out;
}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mip)
    : Texture(width, height, format), mipChain(mip)
{
}

bool Texture2D::LoadImage(const std::vector<std::uint8_t>& bytes)
{
    int w = 0, h = 0, n = 0;
    // Flipping makes the first decoded row the bottom one, matching row 0 here. The flag is per
    // thread and is cleared after decoding so that later stb loads on this thread are not flipped.
    stbi_set_flip_vertically_on_load_thread(1);
    std::uint8_t* px = bytes.size() > static_cast<std::size_t>(INT32_MAX)
                           ? nullptr
                           : stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    stbi_set_flip_vertically_on_load_thread(0);
    if (!px)
    {
        Log::Warning("Texture '" + name + "': image data could not be decoded (" + stbi_failure_reason() + ")");
        return false;
    }
    // Runs only after a successful decode, so bad data leaves the old pixels alone. Four channels
    // were requested, so the decoded buffer has the RGBA32 layout.
    Reinitialize(w, h, TextureFormat::RGBA32);
    std::memcpy(data_.data(), px, data_.size());
    stbi_image_free(px);
    return true;
}

void Texture2D::ReadPixels(const Texture& source, const Rect& rect, int destX, int destY)
{
    int x0 = static_cast<int>(rect.x), y0 = static_cast<int>(rect.y);
    int w = static_cast<int>(rect.width), h = static_cast<int>(rect.height);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            int sx = x0 + x, sy = y0 + y;
            // Skips texels outside the source, which GetPixel would otherwise wrap or clamp; the
            // destination pixels there keep their values. SetPixel drops those that fall outside
            // the destination.
            if (sx < 0 || sy < 0 || sx >= source.width() || sy >= source.height())
                continue;
            SetPixel(destX + x, destY + y, source.GetPixel(sx, sy));
        }
}

std::shared_ptr<Texture2D> Texture2D::whiteTexture()
{
    // Built once on first use and shared by all callers, so changing it changes it for everyone.
    static std::shared_ptr<Texture2D> white = []
    {
        auto t = std::make_shared<Texture2D>(1, 1);
        t->name = "white";
        t->Fill(Color::white());
        return t;
    }();
    return white;
}

RenderTexture::RenderTexture(int width, int height, int depthBits, TextureFormat format)
    : Texture(width, height, format), depth(depthBits)
{
    wrapMode = TextureWrapMode::Clamp;
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits, TextureFormat format)
{
    // There is no pool: each call allocates a new texture.
    return std::make_shared<RenderTexture>(width, height, depthBits, format);
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>&)
{
    // Temporaries are shared pointers: the last holder frees the image.
}

Texture2DArray::Texture2DArray(int width, int height, int depth, TextureFormat format) : width_(width), height_(height)
{
    // Texture has a copy constructor but no move, so growing the vector would copy whole images
    // and give the slices new ids. A negative depth gives no slices.
    slices_.reserve(static_cast<std::size_t>(std::max(depth, 0)));
    for (int i = 0; i < depth; ++i)
        slices_.emplace_back(width, height, format);
}

void Texture2DArray::CopyFrom(const Texture& source, int sliceIndex)
{
    if (sliceIndex < 0 || sliceIndex >= depth())
    {
        Log::Warning("Texture2DArray: slice " + std::to_string(sliceIndex) + " out of range");
        return;
    }
    Texture& dst = slices_[static_cast<std::size_t>(sliceIndex)];
    if (source.width() != width_ || source.height() != height_)
        Log::Warning("Texture2DArray: '" + source.name + "' is " + std::to_string(source.width()) + "x" +
                     std::to_string(source.height()) + ", resampled to the array's size");
    ResampleBilinear(source, dst);
    // ResampleBilinear bumps only the slice's version; this bumps the array's own.
    Apply();
}

void ResampleBilinear(const Texture& source, Texture& dest)
{
    // Equal size and format allow a plain byte copy. Equal size with another format takes the
    // loop, which converts texel by texel.
    if (source.width() == dest.width() && source.height() == dest.height() && source.format() == dest.format())
    {
        dest.rawData() = source.GetRawTextureData();
        dest.Apply();
        return;
    }
    // Maps texel centres to texel centres: from width 4 to 2, texel 0 samples u = 0.25, the
    // average of source texels 0 and 1. At most two texels per axis are read, so shrinking 8 to 2
    // skips some.
    for (int y = 0; y < dest.height(); ++y)
        for (int x = 0; x < dest.width(); ++x)
            dest.SetPixel(x, y,
                          source.GetPixelBilinear((x + 0.5f) / static_cast<float>(dest.width()),
                                                  (y + 0.5f) / static_cast<float>(dest.height())));
    dest.Apply();
}

std::shared_ptr<Texture2D> LoadTextureFile(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        Log::Warning("Texture file not found: " + file);
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto tex = std::make_shared<Texture2D>();
    // Set before decoding so that a warning from LoadImage names the file.
    tex->name = file;
    if (!tex->LoadImage(bytes))
        return nullptr;
    return tex;
}
} // namespace engine
