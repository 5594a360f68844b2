#pragma once
#include <memory>
#include <string>

#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Graphic.h"

namespace engine
{
class Sprite;
class Texture2D;

enum class ImageType
{
    Simple,
    Filled
};

enum class FillMethod
{
    Horizontal,
    Vertical,
    Radial360
};

/// A coloured rectangle or sprite; a filled image shows only fillAmount of itself (bars, gauges).
class Image : public Graphic
{
    ENGINE_COMPONENT(Image, engine::Graphic)
  public:
    std::string sprite;                 ///< content path of a PNG; empty draws a plain colour
    std::shared_ptr<Texture2D> texture; ///< a texture made at run time; drawn in place of the sprite when set
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0; ///< horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, then clockwise
    float fillAmount = 1.0f;

    static void Reflect(TypeInfo<Image>& type);

    /// The loaded sprite for the current path (cached until the path changes); null when there is none.
    std::shared_ptr<Sprite> spriteAsset();

  private:
    std::string loadedPath_;
    std::shared_ptr<Sprite> loaded_;
};

template <> struct EnumTraits<ImageType>
{
    static constexpr bool kDefined = true;
    static constexpr bool kSaveAsNumber = false;
    static constexpr std::pair<ImageType, const char*> kEntries[] = {{ImageType::Simple, "Simple"},
                                                                     {ImageType::Filled, "Filled"}};
};
template <> struct EnumTraits<FillMethod>
{
    static constexpr bool kDefined = true;
    static constexpr bool kSaveAsNumber = false;
    static constexpr std::pair<FillMethod, const char*> kEntries[] = {{FillMethod::Horizontal, "Horizontal"},
                                                                      {FillMethod::Vertical, "Vertical"},
                                                                      {FillMethod::Radial360, "Radial360"}};
};
} // namespace engine
