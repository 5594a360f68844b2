#pragma once
#include <memory>

#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class TerrainAnalyzerBytes;
class GPSLinesBytes;
class TerrainAnalyzer;
class GPSLines;

/// The bytes variant's panel: the two survey services, the field buttons' target, margin and spacing, the
/// legend, the line's visibility and the ground view (the index map or a camera looking down).
class FarmGPSBytes : public engine::Behaviour
{
    ENGINE_COMPONENT(FarmGPSBytes, engine::Behaviour)
  public:
    engine::Ref<TerrainAnalyzerBytes> analyzer;
    engine::Ref<GPSLinesBytes> gpsLines;
    int selectedFieldID = 0;
    engine::Ref<engine::Text> labelGPSMarginValue;
    engine::Ref<engine::Text> labelGPSDistanceValue;
    engine::Ref<engine::Image> gpsSplat;
    engine::Ref<engine::Button> toggleGPSLine;
    engine::Ref<engine::Button> toggleViewSplat;
    engine::Ref<engine::Camera> gpsCamera;
    std::shared_ptr<engine::RenderTexture> gpsCameraRenderTexture;
    engine::Ref<engine::Image> terrainRawImage;
    engine::Ref<engine::GameObject> fieldButtonTemplate;
    engine::Vector2 terrainSize;
    engine::Ref<engine::Button> buttonLegend;
    engine::Ref<engine::GameObject> legendImage;
    engine::Ref<engine::Image> gpsBuyServiceAnalizerImage;
    engine::Ref<engine::Image> gpsLoadLocalAnalizerImage;
    bool viewRealSplat = false;
    /// The screen the hud button opens and closes.
    engine::Ref<engine::GameObject> screen;

    static void Reflect(engine::TypeInfo<FarmGPSBytes>& type);

    void SetSplat(bool buyService);
    void SetFieldID(int id) { selectedFieldID = id; }
    void SetLineSpacing(int lineSpace);
    void SetMargin(int margin);
    void ToggleMapLegends();
    void LoadLinesOnSelectedField();
    engine::Routine LoadOnStart(bool buyService);
    void ToggleGPSLineViewGame();
    void ToggleGPSSplatView();
    void SetLineGPSGame(float value);
    /// Opens and closes the whole screen (the hud button).
    void ToggleScreen();

    bool serviceRunning() const { return service_.running(); }

  protected:
    void Start() override;
    void Update() override;

  private:
    void ShowGroundView();
    engine::RoutineHandle service_;
    std::shared_ptr<engine::Texture2D> cameraView_;
    std::uint64_t cameraVersion_ = 0;
};

/// The cached variant's panel: the same services over the splat texture's fields and their cache file, plus
/// the pass orientation and the panel toggle.
class FarmGPS : public engine::Behaviour
{
    ENGINE_COMPONENT(FarmGPS, engine::Behaviour)
  public:
    engine::Ref<TerrainAnalyzer> analyzer;
    engine::Ref<GPSLines> gpsLines;
    engine::Ref<engine::GameObject> PanelGPS;
    int selectedFieldID = 0;
    engine::Ref<engine::Text> labelGPSMarginValue;
    engine::Ref<engine::Text> labelGPSDistanceValue;

    static void Reflect(engine::TypeInfo<FarmGPS>& type);

    void SetSplat(bool buyService);
    void SetFieldID(int id) { selectedFieldID = id; }
    void SetLineSpacing(int lineSpace);
    void SetMargin(int margin);
    void ToggleMapLegends();
    void LoadLinesOnSelectedField();
    engine::Routine LoadOnStart(engine::Ref<engine::Image> image);
    void SetFieldOrientation(int id);
    void ToggleGPSPanel();

    bool serviceRunning() const { return service_.running(); }

  protected:
    void Start() override;

  private:
    engine::RoutineHandle service_;
};
