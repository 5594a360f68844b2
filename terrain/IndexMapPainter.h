#pragma once
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"

/// The brush an implement carries: turns a point on the terrain into a paint command for the index map,
/// turned to the implement's heading, and can take the crop plants under it away.
class IndexMapPainter : public engine::Behaviour
{
    ENGINE_COMPONENT(IndexMapPainter, engine::Behaviour)
  public:
    int brushWidth = 3;
    int brushHeight = 1;
    int currentIndex = 3;
    float distance = 0.5f;
    bool useTransformUDown = false;
    bool removeCultureOrGrass = false;
    engine::Vector3 lastPOS;
    bool useThisFromUpdate = true;

    static void Reflect(engine::TypeInfo<IndexMapPainter>& type);

    void UseThisFromUpdate();
    void UseThisFromHit(const engine::RayHit& hit);
    /// The enlarged brush of a rotated rectangle.
    static void GetCompensatedBrushSize(int brushWidth, int brushHeight, float rotation, int& compensatedWidth,
                                        int& compensatedHeight);
    /// The diagonal shift in texels at a heading (0 outside 10..80 degrees within each quarter turn).
    static int DiagonalShift(int brushWidth, int brushHeight, float heading);

  protected:
    void Start() override;
    void Update() override;

  private:
    /// Paints at uv with offset texels of shift ahead along the heading; false without an index map.
    bool Paint(engine::Vector2 uv, float aheadTexels);
    float Heading() const;
};
