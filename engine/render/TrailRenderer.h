/*
 * Declares a renderer that keeps a queue of timed positions, oldest at the front, and rebuilds its
 * mesh for the camera position it is given.
 */
#pragma once
#include <deque>

#include "engine/render/Renderer.h"

namespace engine
{
/// Leaves a strip behind its moving object; points older than `time` seconds fade out and go.
class TrailRenderer : public Renderer
{
    ENGINE_COMPONENT(TrailRenderer, Renderer)
  public:
    float time = 5.0f;
    // At zero, a point is added on every LateUpdate while emitting, even at rest.
    float minVertexDistance = 0.1f;
    float startWidth = 0.5f;
    float endWidth = 0.0f;
    Color startColor = Color::white();
    // White with zero alpha, so the default tail fades without changing hue.
    Color endColor{1, 1, 1, 0};
    bool emitting = true;

    static void Reflect(TypeInfo<TrailRenderer>& type);

    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int i) const;
    void SetPosition(int i, const Vector3& p);
    void AddPosition(const Vector3& p);
    void Clear() { points_.clear(); }

    bool facesCamera() const override { return true; }
    bool BuildFacing(const Vector3& cameraPosition, Mesh& out) const override;
    Bounds bounds() const override;

  protected:
    void LateUpdate() override;

  private:
    struct Point
    {
        Vector3 position;
        // Value of Time::time when the point was added.
        double born;
    };
    std::deque<Point> points_;
};
} // namespace engine
