#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "gps/FieldSurvey.h"

class FarmGPSBytes;

/// How the last survey step ended, so the panel never reports an old table as a new one.
enum class SurveyOutcome
{
    None,
    Done,
    NoSnapshot, ///< no snapshot file
    WrongSize,  ///< a snapshot of another map size
    NoMap,      ///< nothing to take a snapshot of, or to analyse
    NotWritten, ///< the snapshot could not be written
    Refused     ///< a survey was already running
};

/// Finds the fields of the ground-type index map: takes a snapshot of the map into a file in the map folder,
/// reads it back and groups its field-ground pixels (four ground kinds, 8 neighbours) into numbered fields.
/// The work runs a slice of time per frame.
class TerrainAnalyzerBytes : public engine::Behaviour
{
    ENGINE_COMPONENT(TerrainAnalyzerBytes, engine::Behaviour)
  public:
    static inline engine::Ref<TerrainAnalyzerBytes> Instance;

    std::string gps_cache_name = "fields_gps_cache.bytes";
    std::string gps_cache_name_temp = "fields_gps_cache_temp.bytes";
    engine::Ref<FarmGPSBytes> gps;
    int mapSize = 1024;
    int minFieldSize = 1500;
    std::vector<engine::Rgba8> allowedColors = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    /// Time one frame may spend on the survey.
    float sliceSeconds = 0.002f;
    /// Work one frame does instead in recorded and replayed sessions (pixels).
    int lockstepSlicePixels = 250000;

    gps::FieldTable fields; ///< the fields and their centres, in the order they were stored
    gps::LazyBuffer<std::int32_t> visited;
    int currentFieldID = 0;
    gps::LazyBuffer<engine::Rgba8> mapData; ///< the snapshot, mapSize² entries, k = x + y × mapSize
    std::shared_ptr<engine::Texture2D> splatmap;

    static void Reflect(engine::TypeInfo<TerrainAnalyzerBytes>& type);

    /// A new snapshot of the live index map, then its analysis.
    engine::Routine CreateGPSMapLocalData();
    /// Analyses the snapshot kept in the map folder.
    engine::Routine AnalyzeMapFromBytes();
    void CreateLabels();
    bool IsColorAllowed(engine::Rgba8 c) const { return gps::IsColorAllowed(c, allowedColors); }
    engine::Vector2 CalculateFieldCenter(const std::vector<engine::Vector2>& coords) const
    {
        return gps::CenterOf(coords);
    }
    /// The map folder (persistent data folder / map name).
    std::string defaultJsonPath() const;
    std::string SnapshotPath() const { return defaultJsonPath() + gps_cache_name; }
    std::string SnapshotBackupPath() const { return defaultJsonPath() + gps_cache_name_temp; }

    bool busy() const { return !busy_.expired(); }
    SurveyOutcome lastOutcome() const { return outcome_; }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine TakeSnapshot();
    engine::Routine Analyse();
    gps::SliceBudget Slice() const;
    bool RefusedWhileBusy();

    std::weak_ptr<char> busy_;
    SurveyOutcome outcome_ = SurveyOutcome::None;
    /// The snapshot just written, handed to the analysis in place of reading the same bytes back.
    gps::LazyBuffer<engine::Rgba8> written_;
    int writtenSide_ = 0;
};
