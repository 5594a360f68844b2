#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/render/PostProcessVolume.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class PlayerController;
class CarCameraOrbit;

/// The map's settings screen: graphics, frame-rate cap, shadows, ground-map resolution, steering scheme,
/// camera and touch sensitivities and grass, each kept in the preference store, shown as a label and pushed
/// into its user. It builds the decorative grass 0.5 s after the map starts, and leaves the map (back to the
/// menu, another scene, quit) only after a full save.
class MenuConfigs : public engine::Behaviour
{
    ENGINE_COMPONENT(MenuConfigs, engine::Behaviour)
  public:
    engine::Ref<engine::GameObject> canvasGame;
    engine::Ref<engine::Button> buttonSetResolution;
    engine::Ref<engine::Text> resolution;
    int curRes = 0;
    bool urpAsset = false; ///< the render settings were found at the delayed start
    std::string antiAliasing = "2x";
    float currentScale = 1.0f;
    int postProcessing = 0;
    int presset = 1;
    engine::Ref<engine::PostProcessVolume> postProcessingVolume;
    engine::Ref<engine::Button> buttonFPS;
    engine::Ref<engine::Button> buttonChangeDPI;
    engine::Ref<engine::Button> buttonChangeAntiAliasing;
    engine::Ref<engine::Button> buttonPostProcessing;
    engine::Ref<engine::Button> buttonSetPressetGraphics;
    engine::Ref<engine::Button> buttonMapResolution;
    engine::Ref<engine::Text> fps;
    engine::Ref<engine::Text> dpiScaleLabel;
    engine::Ref<engine::Text> antialiasingLabel;
    engine::Ref<engine::Text> postProcessingLabel;
    engine::Ref<engine::Text> pressetLabels;
    engine::Ref<engine::Text> mapResolutionLabel;
    engine::Ref<engine::Text> controleSelectedLabel;
    engine::Ref<PlayerController> playerController;
    engine::Ref<CarCameraOrbit> vehiclesCamera;
    engine::Ref<engine::Slider> mouseSensitiveX;
    engine::Ref<engine::Slider> mouseSensitiveY;
    engine::Ref<engine::Slider> inputSpeedX;
    engine::Ref<engine::Slider> inputSpeedY;
    engine::Ref<engine::Slider> touchSpeed;
    engine::Ref<engine::Button> buttonInvertY;
    engine::Ref<engine::Button> buttonSaveCameraSettings;
    bool invertY = false;
    float value = 0.0f;
    std::string saveKey;
    engine::Ref<engine::Text> mouseSensitiveXLabel;
    engine::Ref<engine::Text> mouseSensitiveYLabel;
    engine::Ref<engine::Text> inputSpeedXLabel;
    engine::Ref<engine::Text> inputSpeedYLabel;
    engine::Ref<engine::Text> touchSpeedLabel;
    engine::Ref<engine::Text> invertYLabel;
    int lightShadowQuality = 0;
    engine::Ref<engine::Slider> lightShadowIntensitySlider;
    engine::Ref<engine::Text> lightShadowQualityLabel;
    engine::Ref<engine::Text> lightShadowIntensityLabel;
    engine::Ref<engine::Button> buttonShadowQuality;
    engine::Ref<engine::Slider> sliderGrassDensity;
    engine::Ref<engine::Slider> distanceViewGrass;
    engine::Ref<engine::Text> grassDensityLabel;
    engine::Ref<engine::Text> distanceViewGrassLabel;
    engine::Ref<engine::Button> buttonSaveGrassDensity;
    int curFPS = 2;
    /// The screen's panel, opened and closed by the menu button and Escape.
    engine::Ref<engine::GameObject> settingsPanel;
    bool cursorLocked = false;

    static void Reflect(engine::TypeInfo<MenuConfigs>& type);

    void ChangeResolution();
    void ChangeFPS();
    void ChangeDPIScale();
    void ChangeAntiAliasing();
    void ChangePostProcessing();
    void ChangePresset();
    void ChangeMapResolution();
    void ChangeShadowQuality();
    void ChangeShadowIntensity();
    void ChangeSliderValueCamera(std::string type);
    void InvertYInputCamera();
    void SaveSliderValueCamera();
    void SaveGrassSettings();
    void ChangeInputSteer(int steerType);
    void BackToMenu();
    void QuitGame();
    void LoadScene(std::string name);
    void ToggleMenu();

    void ApplyShadowQualityAndIntensity();
    void LoadCamerasSettings();
    static std::string GetPresetName(int preset);
    std::string GetSteeringName() const;
    /// The stored map resolution the label shows (used by the ground map at the next load).
    int mapResolution() const { return mapResolution_; }
    /// The delayed start has run to its end.
    bool started() const { return delayedDone_; }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void LoadStartDelay();
    void FitAndSetResolution();
    void ApplyFrameRate();
    void ApplyPostProcessing();
    void WritePostProcessingLabel();
    void SetText(const engine::Ref<engine::Text>& label, const std::string& text) const;
    void HookButton(const engine::Ref<engine::Button>& button, void (MenuConfigs::*op)());
    void HookSlider(const engine::Ref<engine::Slider>& slider, std::function<void()> fn);
    void PushCamera() const;
    void PushGrass() const;
    /// Saves the game when a map is open, then runs leave (a scene change or the quit).
    void SaveThenLeave(std::function<void()> leave);
    engine::Routine SaveThenLeaveRoutine(std::function<void()> leave);

    int mapResolution_ = 1024;
    bool delayedDone_ = false;
    bool leaving_ = false;
    std::vector<std::pair<engine::Ref<engine::Slider>, int>> sliderHooks_;
    std::vector<std::pair<engine::Ref<engine::Button>, int>> buttonHooks_;
};
