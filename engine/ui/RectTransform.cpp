/*
 * Computes where an element lies from its anchors, pivot, size and offset. RectIn solves one level
 * against a given parent rectangle; GetScreenRect walks up to the canvas, applies RectIn on the
 * way back down and multiplies by the canvas scale once at the end.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/Canvas.h"

namespace engine
{
void RectTransform::Reflect(TypeInfo<RectTransform>& type)
{
    type.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchoredPosition", &RectTransform::anchoredPosition);
}

void RectTransform::SetOffsetMin(Vector2 v)
{
    // Read before sizeDelta changes, because the opposite corner is derived from it and must stay
    // fixed.
    Vector2 max = offsetMax();
    sizeDelta = max - v;
    anchoredPosition = v + Vector2::Scale(sizeDelta, pivot);
}

void RectTransform::SetOffsetMax(Vector2 v)
{
    Vector2 min = offsetMin();
    sizeDelta = v - min;
    anchoredPosition = min + Vector2::Scale(sizeDelta, pivot);
}

void RectTransform::Stretch()
{
    anchorMin = Vector2::zero();
    anchorMax = Vector2::one();
    sizeDelta = Vector2::zero();
    anchoredPosition = Vector2::zero();
}

Rect RectTransform::RectIn(const Rect& parent) const
{
    Vector2 anchorLo{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    Vector2 anchorHi{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    Vector2 size = (anchorHi - anchorLo) + sizeDelta;
    // The pivot picks a point between the anchors, and the element's own pivot lands there plus
    // the offset. With a parent 200 wide at x 0, anchors 0 to 1, pivot 0.5, sizeDelta -20 and no
    // offset, size is 180, reference 100 and the left edge 10.
    Vector2 reference{Mathf::LerpUnclamped(anchorLo.x, anchorHi.x, pivot.x),
                      Mathf::LerpUnclamped(anchorLo.y, anchorHi.y, pivot.y)};
    Vector2 lo = reference + anchoredPosition - Vector2::Scale(size, pivot);
    return {lo.x, lo.y, size.x, size.y};
}

namespace
{
// Canvas units: the root canvas fills the screen; every other element sits in its parent's rectangle.
Rect CanvasUnitsRect(const GameObject* go)
{
    Transform* parent = go->transform()->parent();
    auto* canvas = go->GetComponent<Canvas>();
    // A root canvas ends the recursion; its own rect transform is not consulted.
    if (canvas && canvas->isRootCanvas())
        return canvas->canvasRect();
    if (!parent)
        return Canvas::Of(go) ? Canvas::Of(go)->canvasRect() : Rect{};
    Rect parentRect = CanvasUnitsRect(parent->gameObject());
    auto* rt = go->GetComponent<RectTransform>();
    // An object without a rect transform passes its parent's rectangle through unchanged.
    return rt ? rt->RectIn(parentRect) : parentRect;
}
} // namespace

RectTransform* RectTransform::FirstChildOf(const Transform* parent)
{
    for (Transform* child : parent->children())
        if (auto* rt = child->gameObject()->GetComponent<RectTransform>())
            return rt;
    return nullptr;
}

Rect RectTransform::GetScreenRect() const
{
    Canvas* canvas = Canvas::Of(gameObject());
    float s = canvas ? canvas->scaleFactor() : 1.0f;
    Rect r = canvas ? CanvasUnitsRect(gameObject()) : RectIn({0, 0, 0, 0});
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}
} // namespace engine
