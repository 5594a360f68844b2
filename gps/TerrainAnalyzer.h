#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "gps/FieldSurvey.h"

class FarmGPS;

/// One field of the cache file.
struct FieldData
{
    static constexpr const char* kTypeName = "FieldData";
    int id = 0;
    std::vector<engine::Vector2> coords;
    static void Reflect(engine::TypeInfo<FieldData>& type);
};

/// The cache file's record.
struct FieldList
{
    static constexpr const char* kTypeName = "FieldList";
    std::vector<FieldData> fields;
    static void Reflect(engine::TypeInfo<FieldList>& type);
};

/// Finds the fields of the terrain's colour splat texture (blue ground, 4 neighbours, column by column) and
/// keeps them in a cache file in the map folder, used in place of a new analysis while it exists.
class TerrainAnalyzer : public engine::Behaviour
{
    ENGINE_COMPONENT(TerrainAnalyzer, engine::Behaviour)
  public:
    std::shared_ptr<engine::Texture2D> splatmap;
    std::shared_ptr<engine::Material> _terrainMaterial;
    std::vector<engine::Color> targetColors = {{0.0f, 0.0f, 1.0f, 1.0f}};
    float colorThreshold = 0.1f;
    gps::FieldTable fields; ///< the fields and their centres
    std::vector<int> terrainPoints;
    gps::LazyBuffer<std::int32_t> visited;
    int currentFieldID = 0;
    engine::Ref<FarmGPS> gps;
    engine::Ref<engine::Image> terrainRawImage;
    engine::Ref<engine::GameObject> fieldButtonTemplate;
    engine::Vector2 terrainSize;
    engine::Ref<engine::Button> buttonLegend;
    engine::Ref<engine::GameObject> legendImage;
    engine::Ref<engine::Image> gpsBuyServiceAnalizerImage;
    engine::Ref<engine::Image> gpsLoadLocalAnalizerImage;
    float sliceSeconds = 0.002f;
    int lockstepSlicePixels = 250000;

    static void Reflect(engine::TypeInfo<TerrainAnalyzer>& type);

    engine::Routine AnalyzeMap();
    /// Loads the cache; false (the table as it was) when it is missing or does not fit this map.
    bool LoadFieldsFromJson(const std::string& jsonPath);
    void SaveFieldsJson(const std::string& jsonPath);
    void CreateLabels();
    engine::Vector2 CalculateFieldCenter(const std::vector<engine::Vector2>& coords) const
    {
        return gps::CenterOf(coords);
    }
    bool IsAnyTargetColorMatch(const engine::Color& c) const
    {
        return gps::IsAnyTargetColorMatch(c, targetColors, colorThreshold);
    }
    bool IsColorMatch(const engine::Color& a, const engine::Color& b) const
    {
        return gps::IsAnyTargetColorMatch(a, std::span<const engine::Color>(&b, 1), colorThreshold);
    }
    /// The cache file, named inside the data folder: map name / "fields_gps_cache.json".
    std::string defaultJsonPath() const;
    std::string MapName() const;

    bool busy() const { return !busy_.expired(); }

  protected:
    void Start() override;

  private:
    std::weak_ptr<char> busy_;
};
