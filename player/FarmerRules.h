#pragma once
#include "engine/math/Vector2.h"

/// The farmer's plain rules: his hunger and thirst levels and his pace on foot.

/// A fill level (0 empty, 100 full) after a change, kept within 0..100.
float ChangeLevel(float level, float change);

/// Walking or running pace slowed by the load carried (a full load leaves a quarter) and halved while
/// the hand sprayer is carried.
float GaitSpeed(float baseSpeed, float weightPercent, bool holdManualImplement);

/// The lower-left part of the screen where the on-screen stick lives; touches there never turn the view.
/// Screen points, origin lower left.
bool InStickZone(engine::Vector2 point, float screenWidth, float screenHeight);
