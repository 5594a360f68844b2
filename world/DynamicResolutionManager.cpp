/*
 * Averages the frame rate over check windows and uses it, with the mean render scale, to decide
 * when the quality level is applied again or lowered. Update is in one of two phases: while
 * upscaleActive is set it samples the scale until a timer runs out, otherwise it watches for low
 * rates and judges the scale over qualityCheckDuration. Both phases share one set of sample sums,
 * cleared when a window closes. Scale changes are published through ApplyScale, and critical mode
 * relies on the camera values saved beforehand.
 */
#include "world/DynamicResolutionManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"
#include "engine/render/QualitySettings.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/text/Format.h"

using namespace engine;

void DynamicResolutionManager::Reflect(TypeInfo<DynamicResolutionManager>& type)
{
    type.Field("minFPS", &DynamicResolutionManager::minFPS)
        .Field("maxFPS", &DynamicResolutionManager::maxFPS)
        .Field("criticalFPS", &DynamicResolutionManager::criticalFPS)
        .Field("baseCheckInterval", &DynamicResolutionManager::baseCheckInterval)
        .Field("minScale", &DynamicResolutionManager::minScale)
        .Field("maxScale", &DynamicResolutionManager::maxScale)
        .Field("scaleStep", &DynamicResolutionManager::scaleStep)
        .Field("normalFarClip", &DynamicResolutionManager::normalFarClip)
        .Field("reducedFarClip", &DynamicResolutionManager::reducedFarClip)
        .Field("debugText", &DynamicResolutionManager::debugText)
        .Field("qualityCheckDuration", &DynamicResolutionManager::qualityCheckDuration)
        .Field("OnScaleChanged", &DynamicResolutionManager::OnScaleChanged);
}

void DynamicResolutionManager::Awake()
{
    checkInterval = baseCheckInterval;
    // The first directional light found is the one whose shadows critical mode switches; with
    // none, that step is skipped.
    for (Light* l : Light::All())
        if (l->type == LightType::Directional)
        {
            mainLight = l;
            break;
        }
    if (Camera* cam = Camera::main())
    {
        mainCamera = cam;
        // The camera's own far clip replaces the reflected value, so leaving critical mode gives
        // back what the camera had.
        normalFarClip = cam->farClipPlane;
        originalPostProcessing = cam->postProcessing;
    }
}

void DynamicResolutionManager::Start()
{
    currentScale = 1.0f;
    // CurrentScale is static and outlives the instance, so this publishes 1.0 only if an earlier
    // instance left another value there.
    ApplyScale();
    ApplyQualityPreset(2);
}

// The factor is global and would otherwise stay in force after this object is gone.
void DynamicResolutionManager::OnDestroy() { QualitySettings::dynamicScale = 1.0f; }

void DynamicResolutionManager::ApplyScale()
{
    const float a = currentScale, b = CurrentScale;
    // Relative tolerance: near a scale of 1, differences below about 0.000001 count as equal. The
    // tiny floor matters when both values are 0, where the strict comparison 0 < 0 would let an
    // unchanged scale through.
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.0f * std::numeric_limits<float>::denorm_min());
    if (std::fabs(a - b) < tolerance)
        return;
    // Stored before the event is raised, so a listener that reads CurrentScale sees the new value.
    CurrentScale = currentScale;
    // A factor on the player's own render scale, so the settings screen keeps what it chose.
    QualitySettings::dynamicScale = currentScale;
    OnScaleChanged.Invoke(Variant(currentScale));
}

void DynamicResolutionManager::ApplyQualityPreset(int preset)
{
    currentQualityLevel = preset;
    static constexpr const char* kNames[] = {"Low", "Medium", "Ultra"};
    if (preset < 1 || preset > 3)
        return;
    // Presets count from 1 and quality levels from 0: preset 2 sets level 1.
    QualitySettings::SetQualityLevel(preset - 1);
    ++presetsApplied_;
    Log::Info(std::string("Qualidade definida para ") + kNames[preset - 1]);
}

void DynamicResolutionManager::ResetQualityWindow()
{
    qualityAnalysisTimer = 0.0f;
    qualityScaleAccumulator = 0.0f;
    qualityScaleSamples = 0;
}

void DynamicResolutionManager::Update()
{
    ++frameCount;
    // Unscaled time keeps the measured rate right when the game is paused or slowed.
    timer += Time::unscaledDeltaTime;
    if (timer < checkInterval)
        return;
    // Moves halfway to the rate of the window just ended: from an average of 60, windows at 30 fps
    // give 45, then 37.5.
    avgFPS += (static_cast<float>(frameCount) / timer - avgFPS) * 0.5f;
    // The count is raised to at least 1, so an empty window yields 0 instead of dividing by zero.
    const auto meanScale = [this]
    { return qualityScaleAccumulator / static_cast<float>(std::max(qualityScaleSamples, 1)); };

    if (upscaleActive)
    {
        qualityAnalysisTimer += timer;
        qualityScaleAccumulator += currentScale;
        ++qualityScaleSamples;
        // Counts at twice real time, so the limit of 60 is reached after about 30 seconds.
        upscaleActiveTimer += 2.0f * timer;
        if (upscaleActiveTimer >= 60.0f)
        {
            // A mean scale above 0.75 ends this phase and asks for the level to be applied again;
            // otherwise another period starts. The timer is not cleared on leaving, since both
            // places that set upscaleActive again clear it.
            if (meanScale() > 0.75f)
            {
                upscaleActive = false;
                waitingToApplyQuality = true;
                Log::Info("Upscale pausado após estabilidade acima de 75%.");
            }
            else
                upscaleActiveTimer = 0.0f;
            ResetQualityWindow();
        }
    }
    else
    {
        if (avgFPS < criticalFPS)
        {
            badFPSCounter += timer;
            if (badFPSCounter >= 15.0f)
            {
                upscaleActiveTimer = 0.0f;
                waitingToApplyQuality = false;
                upscaleActive = true;
                Log::Info("Upscale reativado por FPS baixo persistente.");
            }
        }
        else
        {
            // A single check at or above the critical rate restarts the count of low seconds.
            badFPSCounter = 0.0f;
            if (waitingToApplyQuality)
            {
                // The pending request is served once, and only at a check where the rate is not
                // critical.
                ApplyQualityPreset(currentQualityLevel);
                waitingToApplyQuality = false;
            }
        }
        qualityAnalysisTimer += timer;
        qualityScaleAccumulator += currentScale;
        ++qualityScaleSamples;
        if (qualityAnalysisTimer >= qualityCheckDuration)
        {
            // Level 1 is the floor: 3 drops to 2 and 2 to 1, one step per window.
            if (meanScale() < 0.75f && currentQualityLevel >= 2)
            {
                ApplyQualityPreset(currentQualityLevel - 1);
                upscaleActiveTimer = 0.0f;
                upscaleActive = true;
                Log::Info("Reduzindo qualidade após 30s sem atingir 75% de escala.");
            }
            ResetQualityWindow();
        }
    }
    FollowMainCamera();
    if (Text* t = debugText.get())
        t->text = DebugLine();
    // Cleared last, because the code above uses the length of the window as its time step.
    frameCount = 0;
    timer = 0.0f;
}

void DynamicResolutionManager::FollowMainCamera()
{
    Camera* cam = Camera::main();
    if (!cam || cam == mainCamera.get())
        return;
    mainCamera = cam;
    // The new camera's values are saved before critical mode overrides them; in the other order,
    // leaving that mode would restore the reduced ones.
    normalFarClip = cam->farClipPlane;
    originalPostProcessing = cam->postProcessing;
    if (isInCriticalMode)
    {
        cam->farClipPlane = reducedFarClip;
        cam->postProcessing = false;
    }
}

std::string DynamicResolutionManager::DebugLine() const
{
    const char* quality = currentQualityLevel == 1 ? "Low" : currentQualityLevel == 2 ? "Medium" : "High";
    return Format("FPS: {0:F1} | Scale: {1:F0}% | ", avgFPS, currentScale * 100.0f) +
           Format("Check Int.: {0:F2}s | Critical Mode: {1} | Quality: {2} | Upscale Active: {3}", checkInterval,
                  isInCriticalMode, quality, upscaleActive);
}

// Eases the scale a quarter of the way to a target at most one scaleStep off. With the defaults
// and a scale of 0.8, 25 fps aims at 0.75 and gives 0.7875, while 45 fps has t = 0.5, aims at
// 0.825 and gives 0.80625.
void DynamicResolutionManager::AdjustResolution(float fps)
{
    if (!upscaleActive)
        return;
    float target;
    if (fps < minFPS)
        target = std::max(minScale, currentScale - scaleStep);
    else
    {
        // Equal limits would divide by zero; t = 0 then holds the scale, provided it is not above
        // maxScale.
        const float t = maxFPS == minFPS ? 0.0f : Mathf::Clamp01((fps - minFPS) / (maxFPS - minFPS));
        target = std::min(maxScale, currentScale + t * scaleStep);
    }
    currentScale += (target - currentScale) * 0.25f;
    ApplyScale();
}

// One threshold serves both directions, and the flag limits each switch to one call per crossing.
void DynamicResolutionManager::UpdateCriticalMode(float fps)
{
    if (fps < criticalFPS && !isInCriticalMode)
        EnterCriticalMode();
    else if (fps >= criticalFPS && isInCriticalMode)
        ExitCriticalMode();
}

void DynamicResolutionManager::EnterCriticalMode()
{
    isInCriticalMode = true;
    if (Light* sun = mainLight.get())
        sun->shadows = LightShadows::None;
    if (Camera* cam = mainCamera.get())
    {
        cam->farClipPlane = reducedFarClip;
        cam->postProcessing = false;
    }
}

void DynamicResolutionManager::ExitCriticalMode()
{
    isInCriticalMode = false;
    if (Light* sun = mainLight.get())
        sun->shadows = LightShadows::Hard;
    if (Camera* cam = mainCamera.get())
    {
        cam->farClipPlane = normalFarClip;
        cam->postProcessing = originalPostProcessing;
    }
}

int DynamicResolutionManager::PresetForRate(float fps) const
{
    // Low below the critical rate, medium up to the target rate, ultra at it: the rate bands only climb.
    if (fps < criticalFPS)
        return 1;
    if (fps < maxFPS)
        return 2;
    return 3;
}

// With the default limits 15 fps picks preset 1, 45 picks 2 and 60 picks 3. The comparison avoids
// setting an unchanged level again.
void DynamicResolutionManager::UpdateQualityPreset(float fps)
{
    const int preset = PresetForRate(fps);
    if (preset != currentQualityLevel)
        ApplyQualityPreset(preset);
}
