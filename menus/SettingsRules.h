#pragma once
#include <array>
#include <string>

/// The settings screen's tables and steps, as plain rules: resolution rows and their fitting to the screen,
/// the frame-rate caps, the one-step cycles, the graphics presets and the label names.
namespace SettingsRules
{
struct Resolution
{
    int width = 0;
    int height = 0;
};

inline constexpr std::array<Resolution, 5> kResolutions{
    {{640, 360}, {854, 480}, {1280, 720}, {1600, 900}, {1920, 1080}}};
inline constexpr std::array<int, 5> kTargetFPS{30, 60, 120, 240, 1000};
inline constexpr int kDefaultFPSIndex = 2;

struct GraphicsPreset
{
    const char* name;
    float renderScale;
    const char* antiAliasing;
    int resolutionIndex;
    int postProcessing;
    int shadowQuality;
    float shadowStrength;
};
inline constexpr std::array<GraphicsPreset, 6> kPresets{{
    {"Muito Baixo", 0.25f, "Disabled", 0, 0, 0, 0.0f},
    {"Baixo", 0.5f, "2x", 1, 0, 0, 0.0f},
    {"Razoável", 0.75f, "2x", 2, 1, 1, 0.5f},
    {"Médio", 1.0f, "4x", 2, 1, 2, 0.75f},
    {"Alto", 1.0f, "4x", 3, 1, 2, 1.0f},
    {"Muito Alto", 1.0f, "8x", 4, 1, 3, 1.0f},
}};

/// A row fitted to the screen's aspect: the width or the height is recomputed (rounded half to even).
Resolution Fit(Resolution row, int screenWidth, int screenHeight);
/// A stored index, or the fallback when it lies outside a table of count rows.
int IndexOrDefault(int index, int count, int fallback);
/// The next index of a table of count rows, back to 0 after the last.
int NextIndex(int index, int count);

/// One step of each cycle; a value outside its cycle is left unchanged.
float NextRenderScale(float scale);
std::string NextAntiAliasing(const std::string& text);
int NextPostProcessing(int value);
int NextShadowQuality(int level);
int NextMapResolution(int size);
/// The next preset: from 5, or from any value outside the table, back to 0.
int NextPreset(int preset);

/// MSAA samples for "Disabled", "2x", "4x", "8x"; 0 for any other text (no sample count set).
int AntiAliasingSamples(const std::string& text);
/// Main-light shadows are off only at level 0; the shadow map's side by level.
bool ShadowsOn(int level);
int ShadowMapResolution(int level);

std::string PresetName(int preset);
std::string ShadowQualityName(int level);
std::string SteeringName(int steeringType);

/// The shadow strength the slider stores: to the nearest tenth, halves to even.
float RoundToTenth(float value);
/// Slider values stored as whole numbers: halves to even.
int RoundToInt(float value);
} // namespace SettingsRules
