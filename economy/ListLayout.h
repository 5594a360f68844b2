#pragma once
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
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

/// Empties a list before it is built again: the rows are hidden now and destroyed at the end of the frame,
/// since a row's own button may be rebuilding the list; the row template stays where it is.
inline void ClearRows(engine::Transform& content, const engine::GameObject* keep)
{
    for (engine::Transform* child : content.children())
        if (child->gameObject() != keep && !child->gameObject()->destroyPending())
        {
            child->gameObject()->SetActive(false);
            engine::Destroy(child->gameObject());
        }
}
