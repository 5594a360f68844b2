#pragma once
#include <optional>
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

/// Values the player chose on the settings screen. Each one set is kept through quality level changes.
struct PlayerQuality
{
    std::optional<float> renderScale;
    std::optional<int> antiAliasing;
    std::optional<bool> shadows;
    std::optional<int> shadowResolution;
    /// Largest 3-D picture, in pixels (the chosen screen resolution); 0 for the window's size.
    int maxSceneWidth = 0;
    int maxSceneHeight = 0;
};

/// The quality table and the settings in force. Setting a level copies its row into the current values,
/// except those the player chose (`player`), which stay as chosen: the settings screen owns them.
class QualitySettings
{
  public:
    static inline float renderScale = 1.0f; ///< 3-D scene drawn at this fraction of the window, then upscaled
    /// A further factor on renderScale for a frame-rate keeper (1 leaves the player's scale alone).
    static inline float dynamicScale = 1.0f;
    static inline int antiAliasing = 2;
    static inline bool shadows = true;
    static inline float shadowDistance = 80.0f;
    static inline int shadowResolution = 1024;
    static inline PlayerQuality player;

    static const std::vector<QualityLevel>& levels();
    static std::vector<std::string> names();
    static int GetQualityLevel() { return level_; }
    /// Out-of-range levels are clamped (and logged).
    static void SetQualityLevel(int level);
    /// Clamps the current values to what the backend supports (scale 0.25..2, MSAA 0/2/4/8, map 256..4096).
    static void Sanitize();
    /// The player's choices, each applied now and kept through level changes.
    static void SetPlayerRenderScale(float scale);
    static void SetPlayerAntiAliasing(int samples);
    static void SetPlayerShadows(bool on, int resolution);
    static void SetPlayerSceneSize(int width, int height);
    /// The 3-D picture's size for a window: its size times the scales, within the player's largest size.
    static void SceneSize(int windowWidth, int windowHeight, int& width, int& height);
    /// The default table at level 1 with no player choices (tests, scene start).
    static void Reset();

  private:
    static inline int level_ = 1;
};
} // namespace engine
