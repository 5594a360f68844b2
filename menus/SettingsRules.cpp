/*
 * Answers the settings screen's questions with functions that depend only on their arguments and
 * the header's tables. The Next functions for scale, anti-aliasing, post-processing, shadows and
 * map size share Step, while NextIndex and NextPreset count through table rows. The remaining
 * functions fit a resolution, turn stored values into names or sample counts, and round slider
 * values.
 */
#include "menus/SettingsRules.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace SettingsRules
{
// Recomputes one side so the row shrinks to the screen's shape. 1280x720 on a 1024x768 screen is
// too wide and becomes 960x720; on 2400x1080 it becomes 1280x576. A zero or negative size returns
// the row as it came, which also avoids dividing by zero.
Resolution Fit(Resolution row, int screenWidth, int screenHeight)
{
    if (screenWidth <= 0 || screenHeight <= 0 || row.width <= 0 || row.height <= 0)
        return row;
    const float aspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    if (static_cast<float>(row.width) / static_cast<float>(row.height) > aspect)
        row.width = static_cast<int>(engine::Mathf::Round(aspect * static_cast<float>(row.height)));
    else
        row.height = static_cast<int>(engine::Mathf::Round(static_cast<float>(row.width) / aspect));
    return row;
}

int IndexOrDefault(int index, int count, int fallback) { return index >= 0 && index < count ? index : fallback; }

int NextIndex(int index, int count) { return index + 1 < count && index >= 0 ? index + 1 : 0; }

namespace
{
// Matches by exact equality. That works for the render scales because quarters are exact in
// binary: 1.0 wraps to 0.25, while 0.8 matches nothing and stays 0.8.
template <class T, std::size_t N> T Step(const std::array<T, N>& cycle, const T& value)
{
    for (std::size_t i = 0; i < N; ++i)
        if (cycle[i] == value)
            return cycle[(i + 1) % N];
    return value;
}
} // namespace

float NextRenderScale(float scale) { return Step(std::array<float, 4>{0.25f, 0.5f, 0.75f, 1.0f}, scale); }

std::string NextAntiAliasing(const std::string& text)
{
    return Step(std::array<std::string, 4>{"Disabled", "2x", "4x", "8x"}, text);
}

int NextPostProcessing(int value) { return Step(std::array<int, 2>{0, 1}, value); }

int NextShadowQuality(int level) { return Step(std::array<int, 4>{0, 1, 2, 3}, level); }

int NextMapResolution(int size) { return Step(std::array<int, 4>{512, 1024, 2048, 4096}, size); }

int NextPreset(int preset) { return preset >= 0 && preset < static_cast<int>(kPresets.size()) - 1 ? preset + 1 : 0; }

int AntiAliasingSamples(const std::string& text)
{
    if (text == "Disabled")
        return 1;
    if (text == "2x")
        return 2;
    if (text == "4x")
        return 4;
    if (text == "8x")
        return 8;
    return 0;
}

bool ShadowsOn(int level) { return level != 0; }

// Levels other than 1 and 2 give 1024, level 0 included; whether shadows are on is ShadowsOn's
// answer.
int ShadowMapResolution(int level) { return level == 1 ? 256 : level == 2 ? 512 : 1024; }

std::string PresetName(int preset)
{
    if (preset >= 0 && preset < static_cast<int>(kPresets.size()))
        return kPresets[static_cast<std::size_t>(preset)].name;
    // 6 lies just past the six table rows but still has a name; NextPreset never returns it.
    return preset == 6 ? "Ultra" : "Desconhecido";
}

std::string ShadowQualityName(int level)
{
    switch (level)
    {
    case 0:
        return "<color=red>Desligado</color>";
    case 1:
        return "Baixo";
    case 2:
        return "Médio";
    default:
        return "Alto";
    }
}

std::string SteeringName(int steeringType)
{
    switch (steeringType)
    {
    case 1:
        return "Volante na Tela";
    case 2:
        return "Acelerômetro";
    case 3:
        return "Dispositivos externos (Gamepads. Joysticks)";
    case 4:
        return "Dispositivos externos (Mouse/Teclado)";
    default:
        return "Botões";
    }
}

// 0.74 becomes 7.4, rounds to 7 and comes back as about 0.7.
float RoundToTenth(float value) { return engine::Mathf::Round(value / 0.1f) * 0.1f; }

int RoundToInt(float value) { return static_cast<int>(engine::Mathf::Round(value)); }
} // namespace SettingsRules
