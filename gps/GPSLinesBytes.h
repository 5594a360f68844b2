#pragma once
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "gps/GuidanceLine.h"

class TerrainAnalyzerBytes;

/// Ground height under a map point: a ray from 1000 m straight down onto the layers (hit + 0.25), else 0.
engine::Vector3 DropOnGround(engine::Vector2 worldXZ, engine::LayerMask layers);
/// Gives the line its points, cleaned up as the guidance line wants.
void ApplyLine(engine::LineRenderer& line, const std::vector<engine::Vector3>& points);
/// Removes one position (any index outside the list does nothing).
void RemovePosition(engine::LineRenderer* line, int positionIndex);

/// The bytes variant's guidance line: passes and points every `spacingBetweenLines` pixels over the chosen
/// field of the snapshot analysis, a margin in from its edge, on the world-space line renderer.
class GPSLinesBytes : public engine::Behaviour
{
    ENGINE_COMPONENT(GPSLinesBytes, engine::Behaviour)
  public:
    engine::Ref<engine::LineRenderer> lineRenderer;
    float spacingBetweenLines = 5.0f;
    float margin = 5.0f;
    engine::LayerMask terrainLayer;
    engine::Ref<TerrainAnalyzerBytes> analyzer;
    bool mapDataPresent = false; ///< the analyzer's snapshot was there when the line was loaded

    static void Reflect(engine::TypeInfo<GPSLinesBytes>& type);

    /// Draws the line for a field's pixel list; false when no line was laid.
    bool GenerateZigZagLineWithMargin(const std::vector<engine::Vector2>& fieldCoords);
    /// Draws the analyzer's field of that number; a number that is not a field draws nothing.
    void LoadGPSFieldLine(int someFieldID);
    void Setup(bool hasMapData, int filteredMapSize);
    bool IsInsideMargin(engine::Vector2 point, const std::vector<engine::Vector2>& fieldSet, float m) const;
    engine::Vector3 ToWorldPoint(engine::Vector2 mapPoint) const;
    void CleanLineRenderer();
    void RemovePositionFromLineRenderer(int positionIndex) { RemovePosition(lineRenderer.get(), positionIndex); }

  private:
    int mapSize_ = 0;
};

/// Pass orientation of the cached variant's line.
enum class GPSOrientation : std::int32_t
{
    Vertical = 0,
    Horizontal = 1
};

template <> struct engine::EnumTraits<GPSOrientation>
{
    static constexpr bool kDefined = true;
    static constexpr bool kSaveAsNumber = false;
    static constexpr std::pair<GPSOrientation, const char*> kEntries[] = {{GPSOrientation::Vertical, "Vertical"},
                                                                          {GPSOrientation::Horizontal, "Horizontal"}};
};

/// The cached variant's guidance line: passes every `lineSpacing` pixels and a point every pixel (vertical),
/// or the other way round (horizontal), over a field of the splat texture.
class GPSLines : public engine::Behaviour
{
    ENGINE_COMPONENT(GPSLines, engine::Behaviour)
  public:
    using GPSOrientation = ::GPSOrientation;

    engine::Ref<engine::LineRenderer> lineRenderer;
    float lineSpacing = 5.0f;
    float margin = 5.0f;
    engine::LayerMask terrainLayer;
    GPSOrientation orientation = GPSOrientation::Vertical;
    std::shared_ptr<engine::Texture2D> currentSplatmap;

    static void Reflect(engine::TypeInfo<GPSLines>& type);

    /// Draws the line for a field found on splatmap; false when no line was laid.
    bool GenerateZigZagLineWithMargin(const std::vector<engine::Vector2>& fieldCoords,
                                      std::shared_ptr<engine::Texture2D> splatmap);
    bool IsInsideMargin(engine::Vector2 point, const std::vector<engine::Vector2>& fieldSet, float m) const;
    engine::Vector3 ToWorldPoint(engine::Vector2 mapPoint) const;
    void CleanLineRenderer();
    void RemovePositionFromLineRenderer(int positionIndex) { RemovePosition(lineRenderer.get(), positionIndex); }
};
