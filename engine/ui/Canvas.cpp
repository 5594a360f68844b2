/*
 * Finds canvases by walking up the transform parents and takes scale and size from the outermost
 * one, so nested canvases share the root's scaler. OnEnable and OnDisable keep the shared list
 * behind Enabled up to date.
 */
#include "engine/ui/Canvas.h"

#include "engine/runtime/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EnabledList.h"

namespace engine
{
// The interface is collected several times a frame.
const std::vector<Canvas*>& Canvas::Enabled() { return EnabledList<Canvas>::All(); }

void Canvas::OnEnable() { EnabledList<Canvas>::Join(this); }

void Canvas::OnDisable() { EnabledList<Canvas>::Leave(this); }

void Canvas::Reflect(TypeInfo<Canvas>& type) { type.Field("sortingOrder", &Canvas::sortingOrder); }

Canvas* Canvas::Of(const GameObject* go)
{
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>())
            return c;
    return nullptr;
}

bool Canvas::isRootCanvas() const
{
    Transform* parent = transform()->parent();
    // Starts from the parent, as Of would otherwise find this very canvas.
    return !parent || !Of(parent->gameObject());
}

Canvas* Canvas::rootCanvas()
{
    Canvas* root = this;
    while (!root->isRootCanvas())
        root = Of(root->transform()->parent()->gameObject());
    // Of cannot give null in the loop, because isRootCanvas has just found a canvas above.
    return root;
}

float Canvas::scaleFactor() const
{
    const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
    auto* scaler = root->GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled())
        return 1.0f;
    return scaler->ScaleFor(Screen::width, Screen::height);
}

Rect Canvas::canvasRect() const
{
    float s = scaleFactor();
    // A 1600x1200 screen at scale 2 gives an 800x600 canvas.
    return {0.0f, 0.0f, static_cast<float>(Screen::width) / s, static_cast<float>(Screen::height) / s};
}
} // namespace engine
