#pragma once
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

/// Watches the frame rate once a second and keeps the quality up: it sets the medium quality level at start,
/// runs the windows that re-apply or lower that level, and writes a debug line. A render-scale step, a
/// critical mode (no sun shadows, no post pass, a short view) and a level-by-rate choice are there to call.
/// The level sets only what the player has not chosen on the settings screen.
class DynamicResolutionManager : public engine::Behaviour
{
    ENGINE_COMPONENT(DynamicResolutionManager, engine::Behaviour)
  public:
    float minFPS = 30.0f;
    float maxFPS = 60.0f;
    float criticalFPS = 20.0f;
    float baseCheckInterval = 1.0f;
    float checkInterval = 1.0f;
    float minScale = 0.5f;
    float maxScale = 1.0f;
    float scaleStep = 0.05f;
    float normalFarClip = 1000.0f;
    float reducedFarClip = 200.0f;
    engine::Ref<engine::Text> debugText;
    float currentScale = 1.0f;
    static inline float CurrentScale = 1.0f;
    engine::PersistentEvent OnScaleChanged;
    int frameCount = 0;
    float timer = 0.0f;
    float avgFPS = 60.0f;
    float qualityAnalysisTimer = 0.0f;
    float qualityCheckDuration = 30.0f;
    float qualityScaleAccumulator = 0.0f;
    int qualityScaleSamples = 0;
    int currentQualityLevel = 3;
    bool upscaleActive = true;
    float upscaleActiveTimer = 0.0f;
    bool waitingToApplyQuality = false;
    float badFPSCounter = 0.0f;
    bool isInCriticalMode = false;
    engine::Ref<engine::Light> mainLight;
    engine::Ref<engine::Camera> mainCamera;
    bool originalPostProcessing = false;

    static void Reflect(engine::TypeInfo<DynamicResolutionManager>& type);

    void ApplyScale();
    void ApplyQualityPreset(int preset);
    void AdjustResolution(float fps);
    void UpdateCriticalMode(float fps);
    void EnterCriticalMode();
    void ExitCriticalMode();
    void UpdateQualityPreset(float fps);
    /// The preset UpdateQualityPreset picks for a frame rate.
    int PresetForRate(float fps) const;
    /// The debug line as written now.
    std::string DebugLine() const;
    /// Times the level was applied since start, for tests.
    int presetsApplied() const { return presetsApplied_; }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void FollowMainCamera();
    void ResetQualityWindow();
    int presetsApplied_ = 0;
};
