#pragma once
#include <memory>
#include <string>

#include "engine/reflect/Asset.h"

namespace engine
{
class Texture2D;

/// A PNG under content/ used by interface images. Headless it keeps only its path; with the renderer
/// present the picture is decoded into a texture (shared with 3-D materials).
class Sprite : public Asset
{
  public:
    std::string file;                   ///< full file name
    std::shared_ptr<Texture2D> texture; ///< null headless or when the file does not decode

    /// Registers the loader with Resources ("UI/wheel" -> content/UI/wheel.png); decode is false headless.
    static void RegisterLoader(bool decode);
};
} // namespace engine
