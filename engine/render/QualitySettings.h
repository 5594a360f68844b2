#pragma once
#include <string>
#include <vector>

namespace engine
{
/// One row of the quality table.
struct QualityLevel
{
    std::string name;
    int antiAliasing = 0; ///< MSAA samples: 0, 2, 4 or 8
    bool shadows = true;  ///< main-light shadows
    float shadowDistance = 80.0f;
    int shadowResolution = 1024; ///< shadow map side: 256, 512, 1024 or 2048
    float renderScale = 1.0f;
};

/// The quality table and the settings in force. Setting a level copies its row into the current values;
/// each current value can then be changed on its own (the settings screen does).
class QualitySettings
{
  public:
    static inline float renderScale = 1.0f; ///< 3-D scene drawn at this fraction of the window, then upscaled
    static inline int antiAliasing = 2;
    static inline bool shadows = true;
    static inline float shadowDistance = 80.0f;
    static inline int shadowResolution = 1024;

    static const std::vector<QualityLevel>& levels();
    static std::vector<std::string> names();
    static int GetQualityLevel() { return level_; }
    /// Out-of-range levels are clamped (and logged).
    static void SetQualityLevel(int level);
    /// Clamps the current values to what the backend supports (scale 0.25..2, MSAA 0/2/4/8, map 256..4096).
    static void Sanitize();
    /// The default table at level 1 (tests, scene start).
    static void Reset();

  private:
    static inline int level_ = 1;
};
} // namespace engine
