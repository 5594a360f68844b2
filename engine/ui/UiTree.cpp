/*
 * Flattens the active scene's canvases into a list of screen-space nodes in back-to-front order.
 * Root canvases are filtered and sorted, then each is walked depth first. Layout is done in
 * unturned canvas units, while rotation and scale accumulate in a separate affine map that is
 * applied to the corners just before conversion to pixels. The clip rectangle travels down the
 * same recursion and shrinks at scroll views.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine
{
namespace
{
// Rectangles that do not overlap give zero width or height, not a negative size. For x spans 0 to
// 10 and 20 to 30, x0 is 20 and x1 is 10, so the width is 0.
Rect Intersect(const Rect& a, const Rect& b)
{
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// A 2-D affine map in canvas units: p' = (a c; b d) p + (tx, ty).
struct Affine
{
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 operator()(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The product applies o first and then this map.
    Affine operator*(const Affine& o) const
    {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
};

// The element's own local rotation about the screen axis and its scale, applied about its pivot point.
bool LocalTurn(const GameObject* go, const RectTransform& rt, const Rect& units, Affine& out)
{
    const Transform* t = go->transform();
    float angle = t->localEulerAngles().z;
    Vector3 s = t->localScale();
    // DeltaAngle wraps the angle, so 360 degrees counts as no rotation.
    if (std::fabs(Mathf::DeltaAngle(0.0f, angle)) < 1e-4f && s.x == 1.0f && s.y == 1.0f)
        return false;
    float r = angle * Mathf::Deg2Rad, ca = std::cos(r), sa = std::sin(r);
    Vector2 pv{units.x + rt.pivot.x * units.width, units.y + rt.pivot.y * units.height};
    out = {ca * s.x, sa * s.x, -sa * s.y, ca * s.y, 0, 0};
    // The translation puts the pivot back where it was. With scale 2 and a pivot at x 10, the bare
    // matrix moves it to 20, so tx becomes -10 and the pivot stays at 10.
    Vector2 moved = out(pv);
    out.tx = pv.x - moved.x;
    out.ty = pv.y - moved.y;
    return true;
}

// Adds a node for go and then for its children. The clip, map and turned flag are passed by value,
// so what one branch changes does not leak into its siblings.
void Walk(GameObject* go, const Rect& parentUnits, Rect clip, Canvas* root, float scale, Affine m, bool turned,
          std::vector<UiNode>& out)
{
    // Returning here drops the whole subtree, as does a disabled nested canvas below.
    if (!go->activeSelf() || go->destroyPending())
        return;
    auto* nested = go->GetComponent<Canvas>();
    if (nested && !nested->enabled())
        return;
    auto* rt = go->GetComponent<RectTransform>();
    // The root canvas is the whole screen whatever its own rectangle says.
    Rect units = rt && nested != root ? rt->RectIn(parentUnits) : parentUnits;
    Affine own;
    if (rt && nested != root && LocalTurn(go, *rt, units, own))
    {
        // The element's own turn goes on the right so that it acts first, in layout units, with
        // the ancestors' turns applied to its result.
        m = m * own;
        turned = true;
    }
    UiNode node;
    node.gameObject = go;
    node.canvas = root;
    node.clip = clip;
    node.scale = scale;
    node.turned = turned;
    const Vector2 corners[4] = {
        {units.x, units.y}, {units.xMax(), units.y}, {units.xMax(), units.yMax()}, {units.x, units.yMax()}};
    float x0 = FLT_MAX, y0 = FLT_MAX, x1 = -FLT_MAX, y1 = -FLT_MAX;
    for (int i = 0; i < 4; ++i)
    {
        Vector2 q = (turned ? m(corners[i]) : corners[i]) * scale;
        node.quad[i] = q;
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    node.rect = {x0, y0, x1 - x0, y1 - y0};
    out.push_back(node);
    // Narrowed after the node is stored, so a scroll view is not clipped by itself but its
    // descendants are. A turned view clips to its upright bounds.
    if (auto* scroll = go->GetComponent<ScrollRect>(); scroll && scroll->isActiveAndEnabled())
        clip = Intersect(clip, node.rect);
    // Children are laid out against the unturned rectangle; m alone carries the rotation, which
    // would otherwise be counted twice.
    for (Transform* child : go->transform()->children())
        Walk(child->gameObject(), units, clip, root, scale, m, turned, out);
}
} // namespace

bool UiNode::Contains(Vector2 p) const
{
    if (!turned)
        return rect.Contains(p);
    // Inside a convex quad: on the same side of every edge.
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i)
    {
        Vector2 e = quad[(i + 1) % 4] - quad[i], w = p - quad[i];
        float cross = e.x * w.y - e.y * w.x;
        pos = pos || cross > 0.0f;
        neg = neg || cross < 0.0f;
    }
    // A point on an edge gives a zero cross product and counts as inside. Accepting either sign
    // also covers quads mirrored by a negative scale, whose corners run the other way round.
    return !(pos && neg);
}

std::vector<UiNode> CollectUiNodes()
{
    std::vector<UiNode> out;
    Scene* scene = SceneManager::GetActiveScene();
    if (!scene)
        return out;
    std::vector<Canvas*> roots;
    // Nested canvases are skipped because the walk reaches them through their root; taking them
    // here would list their elements twice.
    for (Canvas* c : Canvas::Enabled())
        if (c->gameObject()->scene() == scene && !c->destroyPending() && c->isRootCanvas())
            roots.push_back(c);
    std::sort(roots.begin(), roots.end(),
              [](const Canvas* a, const Canvas* b)
              {
                  if (a->sortingOrder != b->sortingOrder)
                      return a->sortingOrder < b->sortingOrder;
                  return Scene::ListedBefore(a, b);
              });
    Rect screen{0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    for (Canvas* c : roots)
        Walk(c->gameObject(), c->canvasRect(), screen, c, c->scaleFactor(), Affine{}, false, out);
    return out;
}
} // namespace engine
