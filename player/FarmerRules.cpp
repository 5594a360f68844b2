/*
 * Stateless arithmetic for the farmer's levels, pace and touch areas: each result depends on the
 * arguments alone.
 */
#include "player/FarmerRules.h"

#include "engine/math/Mathf.h"

using namespace engine;

float ChangeLevel(float level, float change) { return Mathf::Clamp(level + change, 0.0f, 100.0f); }

float GaitSpeed(float baseSpeed, float weightPercent, bool holdManualImplement)
{
    // Half a load at base 8 gives 8 * 0.625 = 5.
    float speed = baseSpeed * (1.0f - 0.75f * Mathf::Clamp01(weightPercent));
    return holdManualImplement ? speed * 0.5f : speed;
}

bool InStickZone(Vector2 point, float screenWidth, float screenHeight)
{
    return point.x < 0.4f * screenWidth && point.y < 0.5f * screenHeight;
}
