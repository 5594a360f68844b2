#pragma once
// Where the default map's fields lie in its 1024 ground-type map (1000 m, both axes mirrored).
#include <cmath>

#include "gps/FieldSurvey.h"

namespace gpstest
{
/// The field whose centre lies over a world point of the default map.
inline const gps::Field* FieldAt(const gps::FieldTable& t, float x, float z)
{
    const float px = (0.5f - x / 1000.0f) * 1024.0f, py = (0.5f - z / 1000.0f) * 1024.0f;
    for (const gps::Field& f : t.fields)
        if (std::abs(f.center.x - px) < 8.0f && std::abs(f.center.y - py) < 8.0f)
            return &f;
    return nullptr;
}
} // namespace gpstest
