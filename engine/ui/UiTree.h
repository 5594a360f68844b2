#pragma once
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine
{
class Canvas;
class GameObject;

/// One active object of an active canvas, in drawing order (back to front).
struct UiNode
{
    GameObject* gameObject = nullptr;
    Canvas* canvas = nullptr; ///< the root canvas it draws in
    Rect rect;                ///< screen pixels, origin lower-left; the bounds of quad when turned or scaled
    Rect clip;                ///< visible part of the screen (scroll views clip their content)
    float scale = 1.0f;       ///< screen pixels per canvas unit
    /// The element's corners on screen (lower-left, lower-right, upper-right, upper-left) after its own and its
    /// parents' local rotation and scale, each about its pivot; equal to rect's corners when nothing turns.
    Vector2 quad[4];
    bool turned = false; ///< a local rotation or scale on the way down from the canvas

    bool Contains(Vector2 p) const;
};

/// Walks every active root canvas of the open scene, lowest sortingOrder first, then scene order; inside a
/// canvas parents come before children and later siblings after earlier ones, so later means on top.
std::vector<UiNode> CollectUiNodes();
} // namespace engine
