#pragma once
#include <memory>
#include <string>

namespace engine
{
/// Content loaded by path (templates, meshes, materials, data records); shared, cached by Resources.
class Asset
{
  public:
    virtual ~Asset() = default;
    /// Path under content/ without extension, as scene files name it.
    std::string assetPath;
};
} // namespace engine
