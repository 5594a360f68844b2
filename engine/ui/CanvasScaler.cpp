/*
 * Works out how many screen pixels one canvas unit takes, from either the fixed factor or the
 * screen's ratio to the reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace engine
{
void CanvasScaler::Reflect(TypeInfo<CanvasScaler>& type)
{
    type.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

float CanvasScaler::ScaleFor(int screenWidth, int screenHeight) const
{
    float s = scaleFactor;
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize && referenceResolution.x > 0.0f && referenceResolution.y > 0.0f &&
        screenWidth > 0 && screenHeight > 0)
    {
        float logW = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
        float logH = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
        // With reference 800x600, a 1600x600 screen gives logs 1 and 0; a match of 0.5 blends them
        // to 0.5, so the scale is about 1.41, while match 0 gives 2.
        s = std::exp2(Mathf::LerpUnclamped(logW, logH, Mathf::Clamp01(matchWidthOrHeight)));
    }
    // A zero or negative factor would divide the canvas by nothing.
    return s > 1e-4f ? s : 1.0f;
}
} // namespace engine
