#pragma once
#include "engine/ui/RectTransform.h"

/// Places the i-th copy of a template in a grid that starts where the template stands: `columns` per row,
/// `spacing` canvas units apart (one column makes a list).
inline void PlaceInGrid(engine::RectTransform& copy, const engine::RectTransform& tmpl, int i, int columns,
                        float spacing)
{
    const int perRow = columns > 0 ? columns : 1;
    const float col = static_cast<float>(i % perRow);
    const float row = static_cast<float>(i / perRow);
    copy.anchoredPosition = tmpl.anchoredPosition +
                            engine::Vector2{col * (tmpl.sizeDelta.x + spacing), -row * (tmpl.sizeDelta.y + spacing)};
}
