#pragma once
#include <vector>

#include "engine/math/Rect.h"

namespace engine
{
class Canvas;
class GameObject;

/// One active object of an active canvas, in drawing order (back to front).
struct UiNode
{
    GameObject* gameObject = nullptr;
    Canvas* canvas = nullptr; ///< the root canvas it draws in
    Rect rect;                ///< screen pixels, origin lower-left
    Rect clip;                ///< visible part of the screen (scroll views clip their content)
    float scale = 1.0f;       ///< screen pixels per canvas unit
};

/// Walks every active root canvas of the open scene, lowest sortingOrder first, then scene order; inside a
/// canvas parents come before children and later siblings after earlier ones, so later means on top.
std::vector<UiNode> CollectUiNodes();
} // namespace engine
