/*
 * Moves a content rectangle behind a viewport by changing its anchoredPosition. Drags and wheel
 * notches both go through ScrollBy, which converts screen pixels to canvas units, clamps the
 * result unless unrestricted, then notifies listeners. Screen y is up, so a larger y lifts the
 * content and reveals what lies lower. SetVerticalNormalizedPosition writes the position directly,
 * with no event.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace engine
{
void ScrollRect::Reflect(TypeInfo<ScrollRect>& type)
{
    type.Field("content", &ScrollRect::content)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Field("unrestricted", &ScrollRect::unrestricted)
        .Field("onValueChanged", &ScrollRect::onValueChanged);
}

void ScrollRect::Awake()
{
    if (!content)
        content = RectTransform::FirstChildOf(transform());
}

float ScrollRect::Scale() const
{
    Canvas* canvas = Canvas::Of(gameObject());
    return canvas ? canvas->scaleFactor() : 1.0f;
}

void ScrollRect::ScrollBy(Vector2 screenDelta)
{
    RectTransform* c = content.get();
    if (!c)
        return;
    // At a canvas scale of 2, a drag of 10 pixels changes anchoredPosition by 5.
    float s = Scale();
    if (horizontal)
        c->anchoredPosition.x += screenDelta.x / s;
    if (vertical)
        c->anchoredPosition.y += screenDelta.y / s;
    // Clamping comes before the event, so listeners read the final position.
    if (!unrestricted)
        Clamp();
    onValueChanged.Invoke();
}

// Keeps the content's top edge (left edge) between the viewport's and as far as the overhang allows.
void ScrollRect::Clamp()
{
    RectTransform* c = content.get();
    auto* viewRt = GetComponent<RectTransform>();
    if (!c || !viewRt)
        return;
    float s = Scale();
    Rect view = viewRt->GetScreenRect();
    Rect inner = c->GetScreenRect();
    if (vertical)
    {
        // Content shorter than the view gets no overhang, which pins its top to the view's. With a
        // view 100 high whose top is at 300 and content 250 high, the content's top may lie from
        // 300 to 450.
        float overhang = std::max(0.0f, inner.height - view.height);
        float top = Mathf::Clamp(inner.yMax(), view.yMax(), view.yMax() + overhang);
        c->anchoredPosition.y += (top - inner.yMax()) / s;
    }
    if (horizontal)
    {
        float overhang = std::max(0.0f, inner.width - view.width);
        float left = Mathf::Clamp(inner.x, view.x - overhang, view.x);
        c->anchoredPosition.x += (left - inner.x) / s;
    }
}

float ScrollRect::verticalNormalizedPosition() const
{
    RectTransform* c = content.get();
    auto* viewRt = GetComponent<RectTransform>();
    if (!c || !viewRt)
        return 1.0f;
    Rect view = viewRt->GetScreenRect();
    Rect inner = c->GetScreenRect();
    float overhang = inner.height - view.height;
    if (overhang <= 0.0f)
        return 1.0f;
    // With an overhang of 150 and the content's top 75 above the view's, this gives 0.5.
    return 1.0f - Mathf::Clamp01((inner.yMax() - view.yMax()) / overhang);
}

void ScrollRect::SetVerticalNormalizedPosition(float t)
{
    RectTransform* c = content.get();
    auto* viewRt = GetComponent<RectTransform>();
    if (!c || !viewRt)
        return;
    Rect view = viewRt->GetScreenRect();
    Rect inner = c->GetScreenRect();
    float overhang = std::max(0.0f, inner.height - view.height);
    float wantTop = view.yMax() + (1.0f - Mathf::Clamp01(t)) * overhang;
    c->anchoredPosition.y += (wantTop - inner.yMax()) / Scale();
}

void ScrollRect::OnDrag(const PointerEventData& e) { ScrollBy(e.delta); }

void ScrollRect::Update()
{
    if (!hovered_)
        return;
    // A wheel notch up shows earlier rows, so the content moves down.
    float notches = Input::mouseScrollDelta().y;
    // Multiplying by the scale cancels the division in ScrollBy, keeping the sensitivity in canvas
    // units.
    if (notches != 0.0f)
        ScrollBy({0.0f, -notches * scrollSensitivity * Scale()});
}
} // namespace engine
