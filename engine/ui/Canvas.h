#pragma once
#include <vector>

#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

namespace engine
{
/// Root of a screen-space overlay of interface elements. Canvases draw in sortingOrder (higher on top); a
/// canvas inside another one is part of that one's drawing order.
class Canvas : public Behaviour
{
    ENGINE_COMPONENT(Canvas, engine::Behaviour)
  public:
    int sortingOrder = 0;

    static void Reflect(TypeInfo<Canvas>& type);

    /// True when no canvas sits above this one.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    /// Screen pixels per canvas unit (from a CanvasScaler on the root canvas, else 1).
    float scaleFactor() const;
    /// The root canvas's rectangle in canvas units: the whole screen divided by the scale.
    Rect canvasRect() const;

    /// The nearest canvas on the object or up its parents, active or not; null outside any canvas.
    static Canvas* Of(const GameObject* go);

    /// The enabled canvases on active objects of any scene, in no set order (CollectUiNodes sorts them).
    static const std::vector<Canvas*>& Enabled();

  protected:
    void OnEnable() override;
    void OnDisable() override;
};
} // namespace engine
