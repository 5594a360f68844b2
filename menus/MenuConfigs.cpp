/*
 * Runs the settings screen: restores stored preferences, applies them to rendering, cameras, grass
 * and steering, and reacts to its buttons, sliders and keys. Start-up has two stages: Awake
 * restores what needs no other object, and LoadStartDelay, half a second later, finds the player,
 * vehicle camera, steering hub and grass and hooks the controls. A typical button handler steps a
 * value through SettingsRules, applies it, rewrites its label and stores it. Camera and grass
 * sliders only change labels until their save button is pressed. Leaving the map goes through a
 * routine that waits for the farm to be saved.
 */
#include "menus/MenuConfigs.h"

#include "core/FarmManager.h"
#include "crops/GrassGPUInstancer.h"
#include "engine/input/Input.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/Format.h"
#include "engine/ui/Toast.h"
#include "menus/SettingsRules.h"
#include "player/PlayerController.h"
#include "vehicles/CarCameraOrbit.h"
#include "vehicles/InputVehicles.h"

using namespace engine;
namespace rules = SettingsRules;

void MenuConfigs::Reflect(TypeInfo<MenuConfigs>& type)
{
    // LoadStartDelay has to be among the methods because Start asks for it by its text name;
    // renaming it means changing both strings.
    type.Field("canvasGame", &MenuConfigs::canvasGame)
        .Field("buttonSetResolution", &MenuConfigs::buttonSetResolution)
        .Field("resolution", &MenuConfigs::resolution)
        .Field("postProcessingVolume", &MenuConfigs::postProcessingVolume)
        .Field("buttonFPS", &MenuConfigs::buttonFPS)
        .Field("buttonChangeDPI", &MenuConfigs::buttonChangeDPI)
        .Field("buttonChangeAntiAliasing", &MenuConfigs::buttonChangeAntiAliasing)
        .Field("buttonPostProcessing", &MenuConfigs::buttonPostProcessing)
        .Field("buttonSetPressetGraphics", &MenuConfigs::buttonSetPressetGraphics)
        .Field("buttonMapResolution", &MenuConfigs::buttonMapResolution)
        .Field("fps", &MenuConfigs::fps)
        .Field("dpiScaleLabel", &MenuConfigs::dpiScaleLabel)
        .Field("antialiasingLabel", &MenuConfigs::antialiasingLabel)
        .Field("postProcessingLabel", &MenuConfigs::postProcessingLabel)
        .Field("pressetLabels", &MenuConfigs::pressetLabels)
        .Field("mapResolutionLabel", &MenuConfigs::mapResolutionLabel)
        .Field("controleSelectedLabel", &MenuConfigs::controleSelectedLabel)
        .Field("mouseSensitiveX", &MenuConfigs::mouseSensitiveX)
        .Field("mouseSensitiveY", &MenuConfigs::mouseSensitiveY)
        .Field("inputSpeedX", &MenuConfigs::inputSpeedX)
        .Field("inputSpeedY", &MenuConfigs::inputSpeedY)
        .Field("touchSpeed", &MenuConfigs::touchSpeed)
        .Field("buttonInvertY", &MenuConfigs::buttonInvertY)
        .Field("buttonSaveCameraSettings", &MenuConfigs::buttonSaveCameraSettings)
        .Field("mouseSensitiveXLabel", &MenuConfigs::mouseSensitiveXLabel)
        .Field("mouseSensitiveYLabel", &MenuConfigs::mouseSensitiveYLabel)
        .Field("inputSpeedXLabel", &MenuConfigs::inputSpeedXLabel)
        .Field("inputSpeedYLabel", &MenuConfigs::inputSpeedYLabel)
        .Field("touchSpeedLabel", &MenuConfigs::touchSpeedLabel)
        .Field("invertYLabel", &MenuConfigs::invertYLabel)
        .Field("lightShadowIntensitySlider", &MenuConfigs::lightShadowIntensitySlider)
        .Field("lightShadowQualityLabel", &MenuConfigs::lightShadowQualityLabel)
        .Field("lightShadowIntensityLabel", &MenuConfigs::lightShadowIntensityLabel)
        .Field("buttonShadowQuality", &MenuConfigs::buttonShadowQuality)
        .Field("sliderGrassDensity", &MenuConfigs::sliderGrassDensity)
        .Field("distanceViewGrass", &MenuConfigs::distanceViewGrass)
        .Field("grassDensityLabel", &MenuConfigs::grassDensityLabel)
        .Field("distanceViewGrassLabel", &MenuConfigs::distanceViewGrassLabel)
        .Field("buttonSaveGrassDensity", &MenuConfigs::buttonSaveGrassDensity)
        .Field("settingsPanel", &MenuConfigs::settingsPanel)
        .Method("ChangeResolution", &MenuConfigs::ChangeResolution)
        .Method("ChangeFPS", &MenuConfigs::ChangeFPS)
        .Method("ChangeDPIScale", &MenuConfigs::ChangeDPIScale)
        .Method("ChangeAntiAliasing", &MenuConfigs::ChangeAntiAliasing)
        .Method("ChangePostProcessing", &MenuConfigs::ChangePostProcessing)
        .Method("ChangePresset", &MenuConfigs::ChangePresset)
        .Method("ChangeMapResolution", &MenuConfigs::ChangeMapResolution)
        .Method("ChangeShadowQuality", &MenuConfigs::ChangeShadowQuality)
        .Method("ChangeShadowIntensity", &MenuConfigs::ChangeShadowIntensity)
        .Method("ChangeSliderValueCamera", &MenuConfigs::ChangeSliderValueCamera)
        .Method("InvertYInputCamera", &MenuConfigs::InvertYInputCamera)
        .Method("SaveSliderValueCamera", &MenuConfigs::SaveSliderValueCamera)
        .Method("SaveGrassSettings", &MenuConfigs::SaveGrassSettings)
        .Method("ChangeInputSteer", &MenuConfigs::ChangeInputSteer)
        .Method("BackToMenu", &MenuConfigs::BackToMenu)
        .Method("QuitGame", &MenuConfigs::QuitGame)
        .Method("LoadScene", &MenuConfigs::LoadScene)
        .Method("ToggleMenu", &MenuConfigs::ToggleMenu)
        .Method("LoadStartDelay", &MenuConfigs::LoadStartDelay);
}

namespace
{
// The format sets the decimals: 1 with "0.00" reads "1.00", and 120 with "0" reads "120".
std::string Num(float v, const char* format) { return ToString(FormatArg(v), format); }
} // namespace

// A label the scene does not set is skipped, so a setting still applies without its text.
void MenuConfigs::SetText(const Ref<Text>& label, const std::string& text) const
{
    if (Text* t = label.get())
        t->text = text;
}

// Render scale, anti-aliasing and shadows are not applied here: the first two are read and
// labelled, and LoadStartDelay hands them to the renderer. Resolution, post-processing and the
// frame cap take effect at once.
void MenuConfigs::Awake()
{
    curRes = PlayerPrefs::GetInt("CurrentResolutionIndex", 0);
    curFPS = PlayerPrefs::GetInt("TargetFPS", rules::kDefaultFPSIndex);
    antiAliasing = PlayerPrefs::GetString("AntiAliasing", "2x");
    currentScale = PlayerPrefs::GetFloat("CurrentScale", 1.0f);
    postProcessing = PlayerPrefs::GetInt("PostProcessing", 0);
    presset = PlayerPrefs::GetInt("GraphicsPresset", 1);
    mapResolution_ = PlayerPrefs::GetInt("MapResolution", 1024);
    SetText(mapResolutionLabel,
            Format("Resolução do Mapa: {0} - <color=yellow>Atenção: Essa opção afeta performance", mapResolution_));

    // FitAndSetResolution indexes the table without a check, so a stored index outside it has to
    // become 0 first.
    curRes = rules::IndexOrDefault(curRes, static_cast<int>(rules::kResolutions.size()), 0);
    FitAndSetResolution();

    SetText(antialiasingLabel, "Anti-aliasing (MSAA) <color=green>" + antiAliasing);
    SetText(dpiScaleLabel, "Escala DPI: <color=green>" + Num(currentScale, "0.00"));
    WritePostProcessingLabel();
    SetText(pressetLabels, "Preset: <color=yellow>" + GetPresetName(presset) + "</color>");
    ApplyPostProcessing();

    // A stored index the table does not have reads as the default cap.
    curFPS = rules::IndexOrDefault(curFPS, static_cast<int>(rules::kTargetFPS.size()), rules::kDefaultFPSIndex);
    ApplyFrameRate();
    SetText(fps, Format("FPS: {0}", rules::kTargetFPS[static_cast<std::size_t>(curFPS)]));
}

// LoadStartDelay stops at the first object it cannot find, so the others get half a second to
// appear before it looks.
void MenuConfigs::Start() { Invoke("LoadStartDelay", 0.5f); }

// Slider listeners hold a bare this, so they must be removed here: a slider that outlives this
// object would otherwise call into freed memory. Controls already destroyed give null and are
// skipped.
void MenuConfigs::OnDestroy()
{
    for (auto& [slider, id] : sliderHooks_)
        if (Slider* s = slider.get())
            s->onValueChanged.RemoveListener(id);
    for (auto& [button, id] : buttonHooks_)
        if (Button* b = button.get())
            b->onClick.RemoveListener(id);
    // The cap the player chose belongs to this map; the next scene sets its own.
    Time::playerFrameRate = -1;
    QualitySettings::player = {};
}

// Needs curRes inside the table. The label shows the size after fitting to the screen, which can
// differ from the table's entry.
void MenuConfigs::FitAndSetResolution()
{
    const rules::Resolution fitted =
        rules::Fit(rules::kResolutions[static_cast<std::size_t>(curRes)], Screen::width, Screen::height);
    // The window keeps its size on the desktop: the chosen resolution bounds the 3-D picture, which is upscaled.
    QualitySettings::SetPlayerSceneSize(fitted.width, fitted.height);
    SetText(resolution, Format("{0} x {1}", fitted.width, fitted.height));
}

// curFPS is an index into kTargetFPS, not a rate, and has to be in range when this is called.
void MenuConfigs::ApplyFrameRate() { Time::SetPlayerFrameRate(rules::kTargetFPS[static_cast<std::size_t>(curFPS)]); }

// Only the value 1 means on. The volume's whole object is switched, so anything else on it goes on
// and off as well.
void MenuConfigs::ApplyPostProcessing()
{
    if (PostProcessVolume* volume = postProcessingVolume.get())
        volume->gameObject()->SetActive(postProcessing == 1);
}

void MenuConfigs::WritePostProcessingLabel()
{
    SetText(postProcessingLabel,
            postProcessing == 1 ? "Post-Processing: <color=green>Ligado" : "Post-Processing: <color=red>Desligado");
}

// Ties a click to a member function and keeps the listener's id for OnDestroy. The listener holds
// a Ref, so a click that arrives after this object is gone does nothing. A button the scene does
// not set is skipped.
void MenuConfigs::HookButton(const Ref<Button>& button, void (MenuConfigs::*op)())
{
    Button* b = button.get();
    if (!b)
        return;
    Ref<MenuConfigs> self(this);
    buttonHooks_.emplace_back(button, b->onClick.AddListener(
                                          [self, op](const Variant&)
                                          {
                                              if (MenuConfigs* m = self.get())
                                                  (m->*op)();
                                          }));
}

// The function passed in may capture a bare this, as the callers here do; OnDestroy removes the
// listener before that pointer goes stale.
void MenuConfigs::HookSlider(const Ref<Slider>& slider, std::function<void()> fn)
{
    if (Slider* s = slider.get())
        sliderHooks_.emplace_back(slider, s->onValueChanged.AddListener([fn](const Variant&) { fn(); }));
}

// Works from the least demanding step to the most: buttons, steering, camera sliders, shadows with
// render scale and anti-aliasing, then grass. A map without a steering hub therefore still gets
// working resolution and frame rate buttons, but none of the later steps.
void MenuConfigs::LoadStartDelay()
{
    // Each step needs what it names; the first one missing ends the delayed start, the steps before it hold.
    playerController = FindObjectOfType<PlayerController>(true);
    vehiclesCamera = FindObjectOfType<CarCameraOrbit>(true);
    Runtime* runtime = Runtime::Current();
    // Despite its name this is a flag: true when a render module is running. The shadow step below
    // depends on it.
    urpAsset = runtime && runtime->GetModule<RenderModule>() != nullptr;

    HookButton(buttonSetResolution, &MenuConfigs::ChangeResolution);
    HookButton(buttonFPS, &MenuConfigs::ChangeFPS);
    HookButton(buttonChangeDPI, &MenuConfigs::ChangeDPIScale);
    HookButton(buttonChangeAntiAliasing, &MenuConfigs::ChangeAntiAliasing);
    HookButton(buttonPostProcessing, &MenuConfigs::ChangePostProcessing);
    HookButton(buttonSetPressetGraphics, &MenuConfigs::ChangePresset);
    HookButton(buttonMapResolution, &MenuConfigs::ChangeMapResolution);

    InputVehicles* hub = InputVehicles::Instance.get();
    if (!hub)
        return;
    // With nothing stored the hub keeps the map's own scheme (the keyboard on the desktop).
    const int scheme = PlayerPrefs::GetInt("SteeringType", static_cast<int>(hub->steeringType));
    hub->steeringType = static_cast<InputVehicles::SteeringType>(scheme);
    SetText(controleSelectedLabel, "Controles: <color=green>" + GetSteeringName() + "</color>");

    // LoadCamerasSettings uses these five sliders without checking them, so all must exist before
    // it is called.
    if (!mouseSensitiveX.get() || !mouseSensitiveY.get() || !inputSpeedX.get() || !inputSpeedY.get() ||
        !touchSpeed.get())
        return;
    LoadCamerasSettings();

    Slider* strength = lightShadowIntensitySlider.get();
    if (!urpAsset || !strength)
        return;
    lightShadowQuality = PlayerPrefs::GetInt("ShadowQuality", 0);
    // Set before the listener is hooked, so restoring the stored strength does not run
    // ChangeShadowIntensity and write the preference again.
    strength->SetValue(PlayerPrefs::GetFloat("ShadowIntensity", 0.5f));
    HookSlider(lightShadowIntensitySlider, [this] { ChangeShadowIntensity(); });
    SetText(lightShadowIntensityLabel, "Intensidade das Sombras: <color=green>" + Num(strength->value(), "0.0"));
    HookButton(buttonShadowQuality, &MenuConfigs::ChangeShadowQuality);
    // Awake read the scale and the anti-aliasing text; this is where they first reach the
    // renderer.
    QualitySettings::SetPlayerRenderScale(currentScale);
    // A text that maps to no positive sample count leaves the renderer's setting alone.
    if (const int samples = rules::AntiAliasingSamples(antiAliasing); samples > 0)
        QualitySettings::SetPlayerAntiAliasing(samples);
    ApplyShadowQualityAndIntensity();

    GrassGPUInstancer* grass = GrassGPUInstancer::Instance.get();
    Slider* density = sliderGrassDensity.get();
    Slider* distance = distanceViewGrass.get();
    if (!grass || !density || !distance)
        return;
    // Both grass values are stored as whole numbers, although the sliders work in floats.
    density->SetValue(static_cast<float>(PlayerPrefs::GetInt("GrassDensity", 1)));
    distance->SetValue(static_cast<float>(PlayerPrefs::GetInt("GrassDistanceView", 250)));
    SetText(grassDensityLabel, Format("Densidade das Gramas: <color=green>{0}", density->value()));
    SetText(distanceViewGrassLabel, Format("Distância das Gramas: <color=green>{0}", distance->value()));
    // Dragging either grass slider rewrites only its label; the instancer gets new values through
    // SaveGrassSettings.
    HookSlider(sliderGrassDensity,
               [this]
               {
                   if (Slider* s = sliderGrassDensity.get())
                       SetText(grassDensityLabel, Format("Densidade das Gramas: <color=green>{0}", s->value()));
               });
    HookSlider(distanceViewGrass,
               [this]
               {
                   if (Slider* s = distanceViewGrass.get())
                       SetText(distanceViewGrassLabel, Format("Distância das Gramas: <color=green>{0}", s->value()));
               });
    // The stored density and distance go to the instancer before LoadStart, so that it starts with
    // them and not with the scene's own values.
    PushGrass();
    grass->LoadStart();
    HookButton(buttonSaveGrassDensity, &MenuConfigs::SaveGrassSettings);
    // Set only when every step above has run; an early return leaves it false.
    delayedDone_ = true;
}

// Requires all five sliders, which the caller has checked. The player may be missing.
void MenuConfigs::LoadCamerasSettings()
{
    // With nothing stored, the farmer keeps the map's own look speeds (set for the desktop's mouse) until the
    // player saves his own.
    const PlayerController* own = playerController.get();
    // Three sources in order: the stored value, the player's own value, then a fixed number. With
    // nothing stored and no player found, the input speeds start at 120.
    mouseSensitiveX->SetValue(PlayerPrefs::GetFloat("MouseSensitiveX", own ? own->mouseSensitivityX : 1.0f));
    mouseSensitiveY->SetValue(PlayerPrefs::GetFloat("MouseSensitiveY", own ? own->mouseSensitivityY : 1.0f));
    inputSpeedX->SetValue(PlayerPrefs::GetFloat("InputSpeedX", own ? own->inputSpeedX : 120.0f));
    inputSpeedY->SetValue(PlayerPrefs::GetFloat("InputSpeedY", own ? own->inputSpeedY : 120.0f));
    touchSpeed->SetValue(PlayerPrefs::GetFloat("TouchSpeed", own ? own->touchSensitivity : 0.5f));
    // Stored as 0 or 1. With nothing stored, the player's own flag decides, and without a player
    // it is off.
    invertY = PlayerPrefs::GetInt("InvertY", own && own->invertY ? 1 : 0) == 1;
    // No listener is attached yet, so setting the values wrote no labels; each kind is run by hand
    // once.
    for (const char* kind : {"MouseX", "MouseY", "InputX", "InputY", "Touch"})
        ChangeSliderValueCamera(kind);
    SetText(invertYLabel, invertY ? "Inverter Vertical: <color=green>Sim" : "Inverter Vertical: <color=red>Não");
    // Hooked after the values are set, so loading them changes nothing else.
    HookSlider(mouseSensitiveX, [this] { ChangeSliderValueCamera("MouseX"); });
    HookSlider(mouseSensitiveY, [this] { ChangeSliderValueCamera("MouseY"); });
    HookSlider(inputSpeedX, [this] { ChangeSliderValueCamera("InputX"); });
    HookSlider(inputSpeedY, [this] { ChangeSliderValueCamera("InputY"); });
    HookSlider(touchSpeed, [this] { ChangeSliderValueCamera("Touch"); });
    HookButton(buttonInvertY, &MenuConfigs::InvertYInputCamera);
    HookButton(buttonSaveCameraSettings, &MenuConfigs::SaveSliderValueCamera);
    // Comes last, when the sliders and invertY hold their final values. From here on the player
    // and the vehicle camera share the same settings.
    PushCamera();
}

// Copies the sliders and the invert flag to the player and the vehicle camera together. If either
// target or any slider is missing, neither target is changed, so the two do not drift apart.
void MenuConfigs::PushCamera() const
{
    PlayerController* player = playerController.get();
    CarCameraOrbit* orbit = vehiclesCamera.get();
    if (!player || !orbit || !mouseSensitiveX.get() || !mouseSensitiveY.get() || !inputSpeedX.get() ||
        !inputSpeedY.get() || !touchSpeed.get())
        return;
    // The parameter is generic so that one body serves both classes; they only need fields with
    // these names.
    auto push = [this](auto& target)
    {
        target.mouseSensitivityX = mouseSensitiveX->value();
        target.mouseSensitivityY = mouseSensitiveY->value();
        target.inputSpeedX = inputSpeedX->value();
        target.inputSpeedY = inputSpeedY->value();
        target.touchSensitivity = touchSpeed->value();
        target.invertY = invertY;
    };
    push(*player);
    push(*orbit);
}

// Sends the sliders' values to the grass instancer, or nothing if it or a slider is missing. The
// density is rounded to a whole number of plants per square metre, while the distance keeps its
// fraction.
void MenuConfigs::PushGrass() const
{
    GrassGPUInstancer* grass = GrassGPUInstancer::Instance.get();
    Slider* density = sliderGrassDensity.get();
    Slider* distance = distanceViewGrass.get();
    if (!grass || !density || !distance)
        return;
    grass->grassPerSquareMeter = rules::RoundToInt(density->value());
    grass->radius = distance->value();
    // The shader has its own copy of the radius, which must match the instancer's. Without a
    // material only the instancer is set.
    if (Material* m = grass->grassMaterial.get())
        m->SetFloat("_Radius", distance->value());
}

// Rewrites one camera slider's label and nothing else. The kind has to match one of these words
// exactly, as the listeners in LoadCamerasSettings pass them; another word is ignored.
// Sensitivities show one decimal and speeds none, so a speed of 119.6 reads "120".
void MenuConfigs::ChangeSliderValueCamera(std::string type)
{
    auto label = [this](const Ref<Slider>& slider, const Ref<Text>& text, const char* caption, const char* format)
    {
        if (Slider* s = slider.get())
            SetText(text, std::string(caption) + Num(s->value(), format));
    };
    if (type == "MouseX")
        label(mouseSensitiveX, mouseSensitiveXLabel, "Sensibilidade Horizontal: <color=green>", "0.0");
    else if (type == "MouseY")
        label(mouseSensitiveY, mouseSensitiveYLabel, "Sensibilidade Vertical: <color=green>", "0.0");
    else if (type == "InputX")
        label(inputSpeedX, inputSpeedXLabel, "Velocidade Horizontal: <color=green>", "0");
    else if (type == "InputY")
        label(inputSpeedY, inputSpeedYLabel, "Velocidade Vertical: <color=green>", "0");
    else if (type == "Touch")
        label(touchSpeed, touchSpeedLabel, "Sensibilidade no Toque: <color=green>", "0.0");
}

// Changes the flag and its label only. The cameras and the stored preference follow when
// SaveSliderValueCamera runs.
void MenuConfigs::InvertYInputCamera()
{
    invertY = !invertY;
    SetText(invertYLabel, invertY ? "Inverter Vertical: <color=green>Sim" : "Inverter Vertical: <color=red>Não");
}

// The point where slider changes take effect: the values are stored, then pushed to the player and
// the vehicle camera. With any slider missing nothing is stored, so the preferences stay a
// complete set.
void MenuConfigs::SaveSliderValueCamera()
{
    if (!mouseSensitiveX.get() || !mouseSensitiveY.get() || !inputSpeedX.get() || !inputSpeedY.get() ||
        !touchSpeed.get())
        return;
    PlayerPrefs::SetFloat("MouseSensitiveX", mouseSensitiveX->value());
    PlayerPrefs::SetFloat("MouseSensitiveY", mouseSensitiveY->value());
    PlayerPrefs::SetFloat("InputSpeedX", inputSpeedX->value());
    PlayerPrefs::SetFloat("InputSpeedY", inputSpeedY->value());
    PlayerPrefs::SetFloat("TouchSpeed", touchSpeed->value());
    PlayerPrefs::SetInt("InvertY", invertY ? 1 : 0);
    PushCamera();
    Toast::Show("Configurações da camera salvos com sucesso!");
}

// Stores and pushes the grass values, and tells the player in the label that the map has to be
// reloaded for the density to apply.
void MenuConfigs::SaveGrassSettings()
{
    Slider* density = sliderGrassDensity.get();
    Slider* distance = distanceViewGrass.get();
    if (!density || !distance)
        return;
    SetText(grassDensityLabel, Format("Densidade das Gramas: <color=green>{0}</color> <color=red>Precisa recarregar o "
                                      "mapa para aplicar!",
                                      density->value()));
    PushGrass();
    // Rounded because LoadStartDelay reads both keys as integers: a density of 2.6 is stored as 3,
    // the same figure PushGrass gives the instancer.
    PlayerPrefs::SetInt("GrassDensity", rules::RoundToInt(density->value()));
    PlayerPrefs::SetInt("GrassDistanceView", rules::RoundToInt(distance->value()));
}

// Runs on each movement of the slider. The light, the label and the preference all get the value
// rounded to a tenth, so 0.37 becomes 0.4, while the slider keeps its exact position.
void MenuConfigs::ChangeShadowIntensity()
{
    Slider* s = lightShadowIntensitySlider.get();
    if (!s)
        return;
    const float v = rules::RoundToTenth(s->value());
    SetText(lightShadowIntensityLabel, "Intensidade das Sombras: <color=green>" + Num(v, "0.0"));
    // The sun named in the render settings comes first and the main light stands in for it. With
    // neither, the label and the preference still change.
    if (Light* sun = RenderSettings::sun.get() ? RenderSettings::sun.get() : Light::main())
        sun->shadowStrength = v;
    PlayerPrefs::SetFloat("ShadowIntensity", v);
}

// Applies the quality and the strength together and stores neither; its callers do that. The
// strength comes from the slider, so the slider must hold the wanted value before the call.
void MenuConfigs::ApplyShadowQualityAndIntensity()
{
    QualitySettings::SetPlayerShadows(rules::ShadowsOn(lightShadowQuality),
                                      rules::ShadowMapResolution(lightShadowQuality));
    Slider* s = lightShadowIntensitySlider.get();
    // The same fallback as the default used when no strength is stored.
    const float strength = s ? s->value() : 0.5f;
    if (Light* sun = RenderSettings::sun.get() ? RenderSettings::sun.get() : Light::main())
        sun->shadowStrength = strength;
    SetText(lightShadowQualityLabel,
            "Qualidade das Sombras: <color=green>" + rules::ShadowQualityName(lightShadowQuality) + "</color>");
    SetText(lightShadowIntensityLabel, "Intensidade das Sombras: <color=green>" + Num(strength, "0.0"));
}

// The table's size is passed along to keep the new index within it, since FitAndSetResolution does
// not check. The index is stored, not the size in pixels.
void MenuConfigs::ChangeResolution()
{
    curRes = rules::NextIndex(curRes, static_cast<int>(rules::kResolutions.size()));
    FitAndSetResolution();
    PlayerPrefs::SetInt("CurrentResolutionIndex", curRes);
}

void MenuConfigs::ChangeFPS()
{
    curFPS = rules::NextIndex(curFPS, static_cast<int>(rules::kTargetFPS.size()));
    ApplyFrameRate();
    SetText(fps, "FPS: " + Num(static_cast<float>(rules::kTargetFPS[static_cast<std::size_t>(curFPS)]), "0"));
    // Stores the position in kTargetFPS and not the rate, so reordering that table would change
    // what existing preferences mean.
    PlayerPrefs::SetInt("TargetFPS", curFPS);
}

// The next scale is worked out from the current one, so currentScale must already hold the value
// in use.
void MenuConfigs::ChangeDPIScale()
{
    currentScale = rules::NextRenderScale(currentScale);
    QualitySettings::SetPlayerRenderScale(currentScale);
    SetText(dpiScaleLabel, "Escala DPI: <color=green>" + Num(currentScale, "0.00"));
    PlayerPrefs::SetFloat("CurrentScale", currentScale);
}

// The level is kept and stored as text, such as "2x", and turned into a sample count only for the
// renderer. The label and the preference follow the text even when it gives no positive count.
void MenuConfigs::ChangeAntiAliasing()
{
    antiAliasing = rules::NextAntiAliasing(antiAliasing);
    if (const int samples = rules::AntiAliasingSamples(antiAliasing); samples > 0)
        QualitySettings::SetPlayerAntiAliasing(samples);
    SetText(antialiasingLabel, "Anti-aliasing (MSAA) <color=green>" + antiAliasing);
    PlayerPrefs::SetString("AntiAliasing", antiAliasing);
}

// Both the label and the volume are derived from the stepped value, so it has to change first.
void MenuConfigs::ChangePostProcessing()
{
    postProcessing = rules::NextPostProcessing(postProcessing);
    WritePostProcessingLabel();
    PlayerPrefs::SetInt("PostProcessing", postProcessing);
    ApplyPostProcessing();
}

// ApplyShadowQualityAndIntensity also sets the strength again from the slider, so a change of
// quality keeps the strength the player chose.
void MenuConfigs::ChangeShadowQuality()
{
    lightShadowQuality = rules::NextShadowQuality(lightShadowQuality);
    ApplyShadowQualityAndIntensity();
    PlayerPrefs::SetInt("ShadowQuality", lightShadowQuality);
}

void MenuConfigs::ChangeMapResolution()
{
    // Only the preference moves: the open map keeps the size it was loaded with, and the next load reads it.
    mapResolution_ = rules::NextMapResolution(mapResolution_);
    SetText(
        mapResolutionLabel,
        Format("Resolução do Mapa: {0} - <color=red>Precisa recarregar o Mapa para aplicar</color>", mapResolution_));
    PlayerPrefs::SetInt("MapResolution", mapResolution_);
}

// Copies a whole preset into the members first, then applies, labels and stores each part. Frame
// rate, map resolution, camera, steering and grass are not part of a preset and keep their values.
void MenuConfigs::ChangePresset()
{
    presset = rules::NextPreset(presset);
    // Indexed without a check, so NextPreset has to return a position inside kPresets.
    const rules::GraphicsPreset& p = rules::kPresets[static_cast<std::size_t>(presset)];
    currentScale = p.renderScale;
    antiAliasing = p.antiAliasing;
    curRes = p.resolutionIndex;
    postProcessing = p.postProcessing;
    lightShadowQuality = p.shadowQuality;
    // The slider moves before ApplyShadowQualityAndIntensity is called, because that method takes
    // the strength from it and would otherwise apply the old one.
    if (Slider* s = lightShadowIntensitySlider.get())
        s->SetValue(p.shadowStrength);

    QualitySettings::SetPlayerRenderScale(currentScale);
    SetText(dpiScaleLabel, "Escala DPI: <color=green>" + Num(currentScale, "0.00"));
    PlayerPrefs::SetFloat("CurrentScale", currentScale);

    ApplyShadowQualityAndIntensity();
    Slider* s = lightShadowIntensitySlider.get();
    // Read back from the slider, so the stored strength is the one on screen; without a slider the
    // preset's own figure is stored.
    PlayerPrefs::SetFloat("ShadowIntensity", s ? s->value() : p.shadowStrength);
    PlayerPrefs::SetInt("ShadowQuality", lightShadowQuality);

    if (const int samples = rules::AntiAliasingSamples(antiAliasing); samples > 0)
        QualitySettings::SetPlayerAntiAliasing(samples);
    SetText(antialiasingLabel, "Anti-aliasing (MSAA): <color=green>" + antiAliasing);
    PlayerPrefs::SetString("AntiAliasing", antiAliasing);

    ApplyPostProcessing();
    WritePostProcessingLabel();
    PlayerPrefs::SetInt("PostProcessing", postProcessing);

    // Needs curRes from the preset, set above, and fits it to the screen, so the same preset can
    // give different sizes on different displays.
    FitAndSetResolution();
    PlayerPrefs::SetInt("CurrentResolutionIndex", curRes);

    SetText(pressetLabels, "Preset: <color=yellow>" + GetPresetName(presset) + "</color>");
    PlayerPrefs::SetInt("GraphicsPresset", presset);
    // One save at the end covers all the keys this preset has written.
    PlayerPrefs::Save();
}

// The number is cast straight to the enum, so the caller must pass a valid scheme. Without a hub
// nothing changes, not even the preference.
void MenuConfigs::ChangeInputSteer(int steerType)
{
    InputVehicles* hub = InputVehicles::Instance.get();
    if (!hub)
        return;
    hub->steeringType = static_cast<InputVehicles::SteeringType>(steerType);
    // Comes after the new type is set, so the hub refreshes its interface for the new scheme.
    hub->UpdateUI();
    SetText(controleSelectedLabel, "Controles: <color=green>" + GetSteeringName() + "</color>");
    PlayerPrefs::SetInt("SteeringType", steerType);
}

std::string MenuConfigs::GetPresetName(int preset) { return rules::PresetName(preset); }

// Without a hub this gives the name for scheme 0.
std::string MenuConfigs::GetSteeringName() const
{
    InputVehicles* hub = InputVehicles::Instance.get();
    return rules::SteeringName(hub ? static_cast<int>(hub->steeringType) : 0);
}

void MenuConfigs::ToggleMenu()
{
    if (GameObject* panel = settingsPanel.get())
        panel->SetActive(!panel->activeSelf());
}

// Scene 0 is loaded only once the save routine has finished, so the change can come some frames
// after the click.
void MenuConfigs::BackToMenu()
{
    SaveThenLeave(
        []
        {
            if (SceneManager* scenes = SceneManager::Instance())
                scenes->LoadScene(0);
        });
}

void MenuConfigs::LoadScene(std::string name)
{
    // The name is captured by value because the function runs after the save, when this method's
    // argument is gone.
    SaveThenLeave(
        [name]
        {
            if (SceneManager* scenes = SceneManager::Instance())
                scenes->LoadScene(name);
        });
}

void MenuConfigs::QuitGame()
{
    // The quit path runs the full save to its end before the game closes.
    if (Runtime* runtime = Runtime::Current())
        runtime->Quit();
}

// The first request to leave wins: a second click, or another destination chosen while the save is
// running, is ignored.
void MenuConfigs::SaveThenLeave(std::function<void()> leave)
{
    if (leaving_)
        return;
    // Set before the routine starts, so no second request can slip in while it waits.
    leaving_ = true;
    StartCoroutine(SaveThenLeaveRoutine(std::move(leave)));
}

Routine MenuConfigs::SaveThenLeaveRoutine(std::function<void()> leave)
{
    // Leaving the map would drop everything since the last full save (a sale starts none): save first.
    Ref<FarmManager> farm = FarmManager::instance;
    // A non-empty refusal is the farm's reason for not saving now. In that case, or with no farm
    // in the scene, the map is left at once.
    if (FarmManager* f = farm.get(); f && f->saveRefusal().empty())
    {
        f->SaveTerrainData();
        // The wait holds a Ref and asks again each time, so it ends when saving is over and also
        // if the farm manager is destroyed meanwhile.
        co_await WaitWhile(
            [farm]
            {
                const FarmManager* m = farm.get();
                return m && m->isSaving;
            });
    }
    // Reached on both paths, saved or not, so the player is not kept in the map by a refusal.
    leave();
}

// Keyboard shortcuts: Escape opens and closes the settings panel, F5 hides and shows the game's
// canvas, and F7 frees or captures the mouse.
void MenuConfigs::Update()
{
    if (Input::GetKeyDown(KeyCode::Escape))
        ToggleMenu();
    if (Input::GetKeyDown(KeyCode::F5))
        if (GameObject* hud = canvasGame.get())
            hud->SetActive(!hud->activeSelf());
    if (Input::GetKeyDown(KeyCode::F7))
    {
        // The pointer is visible exactly when it is not locked, so both are derived from the one
        // flag.
        cursorLocked = !cursorLocked;
        Cursor::locked = cursorLocked;
        Cursor::visible = !cursorLocked;
    }
}
