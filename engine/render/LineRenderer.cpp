/*
 * Turns a list of points into a strip mesh that faces the camera. WorldPoints prepares the points
 * for both BuildFacing and bounds, so the drawn strip and its box come from the same path.
 * BuildRibbon then emits two vertices per point and joins neighbouring pairs with quads. It and
 * PointsBounds are free functions that expect points already in world space.
 */
#include "engine/render/LineRenderer.h"

#include "engine/scene/GameObject.h"

namespace engine
{
void LineRenderer::Reflect(TypeInfo<LineRenderer>& type)
{
    type.Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor);
}

void LineRenderer::SetPosition(int i, const Vector3& p)
{
    // An index out of range is ignored; the list grows only through SetPositionCount or
    // SetPositions.
    if (i >= 0 && i < positionCount())
        positions[static_cast<std::size_t>(i)] = p;
}

Vector3 LineRenderer::GetPosition(int i) const
{
    return i >= 0 && i < positionCount() ? positions[static_cast<std::size_t>(i)] : Vector3::zero();
}

std::vector<Vector3> LineRenderer::WorldPoints() const
{
    std::vector<Vector3> pts = positions;
    if (!useWorldSpace)
        for (Vector3& p : pts)
            p = transform()->TransformPoint(p);
    // Closing repeats the first point at the end, so 3 points become 4 and give 3 segments. With 2
    // points the extra segment would only retrace the line.
    if (loop && pts.size() > 2)
        pts.push_back(pts.front());
    return pts;
}

bool LineRenderer::BuildFacing(const Vector3& cameraPosition, Mesh& out) const
{
    return BuildRibbon(WorldPoints(), cameraPosition, startWidth, endWidth, startColor, endColor, out);
}

Bounds LineRenderer::bounds() const { return PointsBounds(WorldPoints(), std::max(startWidth, endWidth) * 0.5f); }

bool BuildRibbon(const std::vector<Vector3>& points, const Vector3& cameraPosition, float startWidth, float endWidth,
                 const Color& startColor, const Color& endColor, Mesh& out)
{
    // One point has no direction to follow; out is left untouched in that case.
    if (points.size() < 2)
        return false;
    std::vector<Vector3> v;
    std::vector<Vector3> n;
    std::vector<Color> c;
    std::vector<Vector2> uv;
    std::vector<int> tris;
    float total = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i)
        total += Vector3::Distance(points[i - 1], points[i]);
    float along = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        if (i > 0)
            along += Vector3::Distance(points[i - 1], points[i]);
        // The fraction goes by length, not by index: points at x = 0, 1 and 4 get t = 0, 0.25 and
        // 1. A total of zero, when the points coincide, would divide by zero.
        float t = total > 0.0f ? along / total : 0.0f;
        // The last point has no next one, so it reuses the direction of the segment before it.
        Vector3 dir = i + 1 < points.size() ? points[i + 1] - points[i] : points[i] - points[i - 1];
        Vector3 toCam = (cameraPosition - points[i]).normalized();
        Vector3 side = Vector3::Cross(dir, toCam).normalized();
        // The cross product vanishes when the segment runs straight at the camera or has no
        // length; a fixed axis keeps the strip's width there.
        if (side.sqrMagnitude() < 1e-12f)
            side = Vector3::right();
        float w = Mathf::Lerp(startWidth, endWidth, t) * 0.5f;
        Color col = Color::Lerp(startColor, endColor, t);
        v.push_back(points[i] - side * w);
        v.push_back(points[i] + side * w);
        n.insert(n.end(), {toCam, toCam});
        c.insert(c.end(), {col, col});
        uv.push_back({t, 0});
        uv.push_back({t, 1});
        if (i > 0)
        {
            // Index of this point's first vertex. For i = 1, b is 2 and the quad is 0, 1, 3 and 0,
            // 3, 2, then the same two reversed.
            int b = static_cast<int>(i) * 2;
            // Lines are seen from both sides: draw both windings.
            tris.insert(tris.end(), {b - 2, b - 1, b + 1, b - 2, b + 1, b, b - 2, b + 1, b - 1, b - 2, b, b + 1});
        }
    }
    // Vertices go in before triangles, because SetTriangles checks its indices against the
    // vertices already stored.
    out.SetVertices(std::move(v));
    out.SetNormals(std::move(n));
    out.SetColors(std::move(c));
    out.SetUV(std::move(uv));
    out.SetTriangles(std::move(tris));
    out.RecalculateBounds();
    return true;
}

Bounds PointsBounds(const std::vector<Vector3>& points, float margin)
{
    if (points.empty())
        return {};
    // Starting from the first point keeps the world origin out of the box unless a point lies
    // there.
    Bounds b(points[0], Vector3::zero());
    for (const Vector3& p : points)
        b.Encapsulate(p);
    b.extents += Vector3::one() * margin;
    return b;
}
} // namespace engine
