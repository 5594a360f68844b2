#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/runtime/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine
{
namespace
{
Rect Intersect(const Rect& a, const Rect& b)
{
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Walk(GameObject* go, const Rect& parentUnits, Rect clip, Canvas* root, float scale, std::vector<UiNode>& out)
{
    if (!go->activeSelf() || go->destroyPending())
        return;
    auto* nested = go->GetComponent<Canvas>();
    if (nested && !nested->enabled())
        return;
    auto* rt = go->GetComponent<RectTransform>();
    // The root canvas is the whole screen whatever its own rectangle says.
    Rect units = rt && nested != root ? rt->RectIn(parentUnits) : parentUnits;
    Rect screen{units.x * scale, units.y * scale, units.width * scale, units.height * scale};
    out.push_back({go, root, screen, clip, scale});
    if (auto* scroll = go->GetComponent<ScrollRect>(); scroll && scroll->isActiveAndEnabled())
        clip = Intersect(clip, screen);
    for (Transform* child : go->transform()->children())
        Walk(child->gameObject(), units, clip, root, scale, out);
}
} // namespace

std::vector<UiNode> CollectUiNodes()
{
    std::vector<UiNode> out;
    Scene* scene = SceneManager::GetActiveScene();
    if (!scene)
        return out;
    std::vector<Canvas*> roots;
    for (Canvas* c : scene->FindObjectsOfType<Canvas>())
        if (c->isRootCanvas())
            roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    Rect screen{0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    for (Canvas* c : roots)
        Walk(c->gameObject(), c->canvasRect(), screen, c, c->scaleFactor(), out);
    return out;
}
} // namespace engine
