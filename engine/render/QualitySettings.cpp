#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Log.h"

namespace engine
{
const std::vector<QualityLevel>& QualitySettings::levels()
{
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
}

void QualitySettings::Sanitize()
{
    renderScale = std::isfinite(renderScale) ? std::clamp(renderScale, 0.25f, 2.0f) : 1.0f;
    antiAliasing = antiAliasing >= 8 ? 8 : antiAliasing >= 4 ? 4 : antiAliasing >= 2 ? 2 : 0;
    shadowResolution = std::clamp(shadowResolution, 256, 4096);
    shadowDistance = std::isfinite(shadowDistance) ? std::clamp(shadowDistance, 1.0f, 2000.0f) : 80.0f;
}

void QualitySettings::Reset() { SetQualityLevel(1); }
} // namespace engine
