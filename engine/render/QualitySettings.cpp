/*
 * Holds the graphics settings in force and works out the size of the 3-D picture from them.
 * SetQualityLevel copies a table row into the current values and then lays the player's choices
 * over it, so the order of these two steps decides who wins. The player setters write both the
 * stored choice and the current value. Limits are applied separately, by Sanitize.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Log.h"

namespace engine
{
const std::vector<QualityLevel>& QualitySettings::levels()
{
    // A row's position is its level number, so reordering rows changes what a stored level means.
    static const std::vector<QualityLevel> table = {
        {"Low", 0, false, 40.0f, 512, 1.0f},
        {"Medium", 2, true, 80.0f, 1024, 1.0f},
        {"High", 4, true, 150.0f, 2048, 1.0f},
    };
    return table;
}

std::vector<std::string> QualitySettings::names()
{
    std::vector<std::string> out;
    for (const auto& l : levels())
        out.push_back(l.name);
    return out;
}

void QualitySettings::SetQualityLevel(int level)
{
    int last = static_cast<int>(levels().size()) - 1;
    if (level < 0 || level > last)
    {
        Log::Warning("QualitySettings: no level " + std::to_string(level) + ", using the nearest");
        level = std::clamp(level, 0, last);
    }
    level_ = level;
    const QualityLevel& l = levels()[static_cast<std::size_t>(level)];
    antiAliasing = l.antiAliasing;
    shadows = l.shadows;
    shadowDistance = l.shadowDistance;
    shadowResolution = l.shadowResolution;
    renderScale = l.renderScale;
    if (player.renderScale)
        renderScale = *player.renderScale;
    if (player.antiAliasing)
        antiAliasing = *player.antiAliasing;
    if (player.shadows)
        shadows = *player.shadows;
    if (player.shadowResolution)
        shadowResolution = *player.shadowResolution;
}

// Assigning to the optional returns it, and the star reads the value just stored.
void QualitySettings::SetPlayerRenderScale(float scale) { renderScale = *(player.renderScale = scale); }

void QualitySettings::SetPlayerAntiAliasing(int samples) { antiAliasing = *(player.antiAliasing = samples); }

void QualitySettings::SetPlayerShadows(bool on, int resolution)
{
    shadows = *(player.shadows = on);
    shadowResolution = *(player.shadowResolution = resolution);
}

void QualitySettings::SetPlayerSceneSize(int width, int height)
{
    player.maxSceneWidth = std::max(width, 0);
    player.maxSceneHeight = std::max(height, 0);
}

void QualitySettings::SceneSize(int windowWidth, int windowHeight, int& width, int& height)
{
    // A dynamicScale that is not finite counts as 1.
    float scale = renderScale * (std::isfinite(dynamicScale) ? std::clamp(dynamicScale, 0.1f, 1.0f) : 1.0f);
    // The chosen resolution bounds the picture; the window keeps its size and the picture is upscaled.
    if (player.maxSceneWidth > 0 && player.maxSceneHeight > 0)
        scale *= std::min({1.0f, static_cast<float>(player.maxSceneWidth) / static_cast<float>(windowWidth),
                           static_cast<float>(player.maxSceneHeight) / static_cast<float>(windowHeight)});
    // Example: a 2560 x 1440 window with a largest size of 1920 x 1080 and scales of 1 gives 0.75
    // and so 1920 x 1080. Using the smaller ratio for both sides keeps the window's proportions.
    width = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowWidth) * scale)));
    height = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowHeight) * scale)));
}

void QualitySettings::Sanitize()
{
    // Finiteness is tested first because clamp would let NaN through. Only the current value
    // changes; the player's stored choice returns with the next SetQualityLevel.
    renderScale = std::isfinite(renderScale) ? std::clamp(renderScale, 0.25f, 2.0f) : 1.0f;
    // Rounds down to a listed count: 6 becomes 4 and 1 becomes 0.
    antiAliasing = antiAliasing >= 8 ? 8 : antiAliasing >= 4 ? 4 : antiAliasing >= 2 ? 2 : 0;
    shadowResolution = std::clamp(shadowResolution, 256, 4096);
    shadowDistance = std::isfinite(shadowDistance) ? std::clamp(shadowDistance, 1.0f, 2000.0f) : 80.0f;
}

void QualitySettings::Reset()
{
    // Cleared first, or SetQualityLevel would apply the old choices again.
    player = {};
    dynamicScale = 1.0f;
    SetQualityLevel(1);
}
} // namespace engine
