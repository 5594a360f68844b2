/*
 * Records where the object has been as timed points and turns them into a camera-facing ribbon on
 * request. LateUpdate drops expired points and then adds the current position if it is far enough
 * from the last one. Drawing and bounds read the same queue, so SetPosition affects both.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/render/LineRenderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"

namespace engine
{
void TrailRenderer::Reflect(TypeInfo<TrailRenderer>& type)
{
    type.Field("time", &TrailRenderer::time)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("startColor", &TrailRenderer::startColor)
        .Field("endColor", &TrailRenderer::endColor)
        .Field("emitting", &TrailRenderer::emitting);
}

Vector3 TrailRenderer::GetPosition(int i) const
{
    return i >= 0 && i < positionCount() ? points_[static_cast<std::size_t>(i)].position : Vector3::zero();
}

// Moves the point but keeps its birth time, so it expires as before; an index out of range is
// ignored.
void TrailRenderer::SetPosition(int i, const Vector3& p)
{
    if (i >= 0 && i < positionCount())
        points_[static_cast<std::size_t>(i)].position = p;
}

void TrailRenderer::AddPosition(const Vector3& p) { points_.push_back({p, Time::time}); }

void TrailRenderer::LateUpdate()
{
    // Oldest first: points age out from the front.
    while (!points_.empty() && Time::time - points_.front().born > static_cast<double>(time))
        points_.pop_front();
    // Checked after the ageing, so a trail that stops emitting still shrinks away.
    if (!emitting)
        return;
    Vector3 p = transform()->position();
    if (points_.empty() || Vector3::Distance(points_.back().position, p) >= minVertexDistance)
        AddPosition(p);
}

bool TrailRenderer::BuildFacing(const Vector3& cameraPosition, Mesh& out) const
{
    std::vector<Vector3> pts;
    pts.reserve(points_.size());
    // Newest first, so the start width and colour sit at the object.
    for (auto it = points_.rbegin(); it != points_.rend(); ++it)
        pts.push_back(it->position);
    return BuildRibbon(pts, cameraPosition, startWidth, endWidth, startColor, endColor, out);
}

Bounds TrailRenderer::bounds() const
{
    std::vector<Vector3> pts;
    for (const Point& p : points_)
        pts.push_back(p.position);
    // Pads by half the larger width, since the ribbon extends to both sides of its points.
    return PointsBounds(pts, std::max(startWidth, endWidth) * 0.5f);
}
} // namespace engine
