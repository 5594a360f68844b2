#pragma once
#include <vector>

#include "engine/render/Renderer.h"

namespace engine
{
/// A strip through a list of points, facing the camera, its width and colour blended from start to end.
class LineRenderer : public Renderer
{
    ENGINE_COMPONENT(LineRenderer, Renderer)
  public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();

    static void Reflect(TypeInfo<LineRenderer>& type);

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n) { positions.resize(static_cast<std::size_t>(n < 0 ? 0 : n)); }
    void SetPosition(int i, const Vector3& p);
    Vector3 GetPosition(int i) const;
    void SetPositions(std::vector<Vector3> p) { positions = std::move(p); }

    bool facesCamera() const override { return true; }
    bool BuildFacing(const Vector3& cameraPosition, Mesh& out) const override;
    Bounds bounds() const override;

  private:
    std::vector<Vector3> WorldPoints() const;
};

/// Builds a camera-facing strip through world points; width and colour are looked up by the fraction along it.
bool BuildRibbon(const std::vector<Vector3>& points, const Vector3& cameraPosition, float startWidth, float endWidth,
                 const Color& startColor, const Color& endColor, Mesh& out);
/// World box around points, grown by a margin.
Bounds PointsBounds(const std::vector<Vector3>& points, float margin);
} // namespace engine
