/*
 * Checks the settings rules as plain functions, then the settings screen on a scene built in code.
 * A test stores preferences, calls Build to create the collaborators and the screen, and usually
 * calls Started to step past the delayed start. Preferences go in before Build because the screen
 * reads them as it starts up. The checks then follow a value through its label text, its entry in
 * PlayerPrefs and the live setting or component it drives. Those settings are static and shared by
 * the whole process, so the fixture resets them around each test.
 */
#include "menus/MenuConfigs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/GameTypes.h"
#include "core/SceneController.h"
#include "crops/GrassGPUInstancer.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Toast.h"
#include "menus/SettingsRules.h"
#include "player/PlayerController.h"
#include "vehicles/CarCameraOrbit.h"
#include "vehicles/InputVehicles.h"

using namespace engine;
namespace rules = SettingsRules;

namespace
{
// Fit keeps one side of the row and derives the other from the screen's aspect, so in these cases
// the result never exceeds the row. On a wider screen the width stays: 1920 * 1080 / 2400 = 864.
// On a narrower one the height stays: 720 * 1024 / 768 = 960.
TEST(SettingsRules, ResolutionRowsFitTheScreensAspect)
{
    struct Case
    {
        rules::Resolution row;
        int screenW, screenH;
        int wantW, wantH;
    } cases[] = {
        {{1920, 1080}, 2400, 1080, 1920, 864}, // 20:9: the height is recomputed
        {{1280, 720}, 1024, 768, 960, 720},    // 4:3: the width is recomputed
        {{1280, 720}, 1920, 1080, 1280, 720},  // the same aspect: unchanged
        {{640, 360}, 2400, 1080, 640, 288},
    };
    for (const Case& c : cases)
    {
        const rules::Resolution got = rules::Fit(c.row, c.screenW, c.screenH);
        EXPECT_EQ(got.width, c.wantW) << c.row.width << "x" << c.row.height << " on " << c.screenW << "x" << c.screenH;
        EXPECT_EQ(got.height, c.wantH) << c.row.width << "x" << c.row.height << " on " << c.screenW << "x" << c.screenH;
    }
}

// The ties tell this rule from rounding half up. 0.25 is 2.5 tenths and goes down to 2, giving
// 0.2, while 0.75 is 7.5 tenths and goes up to 8, giving 0.8. 0.46 is no tie and simply rounds to
// the nearest tenth.
TEST(SettingsRules, RoundingIsHalfToEven)
{
    EXPECT_FLOAT_EQ(rules::RoundToTenth(0.46f), 0.5f);
    EXPECT_FLOAT_EQ(rules::RoundToTenth(0.25f), 0.2f);
    EXPECT_FLOAT_EQ(rules::RoundToTenth(0.75f), 0.8f);
    EXPECT_EQ(rules::RoundToInt(2.5f), 2);
    EXPECT_EQ(rules::RoundToInt(3.5f), 4);
}

// The second argument is the table's length, so with 5 entries index 4 is the last valid one, and
// 7 and -1 both fall back to the default index 2.
TEST(SettingsRules, StoredIndicesOutsideTheirTablesReadAsTheDefault)
{
    EXPECT_EQ(rules::IndexOrDefault(7, 5, rules::kDefaultFPSIndex), 2);
    EXPECT_EQ(rules::IndexOrDefault(-1, 5, rules::kDefaultFPSIndex), 2);
    EXPECT_EQ(rules::IndexOrDefault(4, 5, rules::kDefaultFPSIndex), 4);
    // A preset step from 5, or from a value the table lacks, starts again at 0.
    EXPECT_EQ(rules::NextPreset(4), 5);
    EXPECT_EQ(rules::NextPreset(5), 0);
    EXPECT_EQ(rules::NextPreset(6), 0);
    EXPECT_EQ(rules::NextPreset(-3), 0);
    // Index 6 has a name although stepping from 5 wraps to 0, so a step from 5 never leads to it;
    // 9 has none and gets the fallback text.
    EXPECT_EQ(rules::PresetName(6), "Ultra");
    EXPECT_EQ(rules::PresetName(9), "Desconhecido");
}

// Reads the whole file byte for byte. A file that cannot be opened gives an empty string, not an
// error, so the caller asserts first that the file exists.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A settings screen built in code: every button, label and slider the screen needs, the driving hub, the
/// farmer, the orbit camera, a sun and the grass, each of which a test may leave out.
class MenuConfigsTest : public ::testing::Test
{
  protected:
    // Only these four can be left out; the sun and the post-processing volume are created in every
    // build.
    struct Parts
    {
        bool hub = true;
        bool player = true;
        bool orbit = true;
        bool grass = true;
    };

    // The preferences, quality, frame rate and screen values are static and would carry over from
    // one test to the next. Both frame rate fields go back to -1 so that a cap seen later was set
    // by the test itself.
    void SetUp() override
    {
        RegisterGameTypes();
        PlayerPrefs::DeleteAll();
        QualitySettings::Reset();
        Time::playerFrameRate = -1;
        Time::targetFrameRate = -1;
        Screen::width = 1280;
        Screen::height = 720;
    }
    // Puts the screen size back as well, because a test here changes it to 2400 x 1080 and tests
    // that run later in the same process would see that.
    void TearDown() override
    {
        PlayerPrefs::DeleteAll();
        QualitySettings::Reset();
        Screen::width = 1280;
        Screen::height = 720;
    }

    // These helpers give each widget an object of its own and no layout, so tests drive widgets
    // through their values and events and not through screen positions.
    Text* Label(const char* name) { return GameObject::Create(name)->AddComponent<Text>(); }
    Button* Press(const char* name) { return GameObject::Create(name)->AddComponent<Button>(); }
    Slider* Bar(const char* name, float lo, float hi)
    {
        Slider* s = GameObject::Create(name)->AddComponent<Slider>();
        s->minValue = lo;
        s->maxValue = hi;
        return s;
    }

    /// The scene, then the screen on it (its creation step runs here), as a map would have them.
    MenuConfigs* Build() { return Build(Parts{true, true, true, true}); }
    // Each call opens a new scene, so a test may build several times. The fixture pointer of a
    // part that is left out is not cleared: it keeps the value from the previous build, and a test
    // that reads it afterwards must null it before the call.
    MenuConfigs* Build(Parts parts)
    {
        h.NewScene("Mapa");
        if (parts.hub)
        {
            hub = GameObject::Create("Hub")->AddComponent<InputVehicles>();
            // A starting scheme that a push can be told from: with nothing stored it stays Mouse,
            // and with SteeringType 1 stored it turns into SteeringWheel.
            hub->steeringType = InputVehicles::SteeringType::Mouse;
        }
        if (parts.player)
            player = GameObject::Create("Player")->AddComponent<PlayerController>();
        if (parts.orbit)
            orbit = GameObject::Create("CarCamera")->AddComponent<CarCameraOrbit>();
        GameObject* sunObject = GameObject::Create("Sun");
        sun = sunObject->AddComponent<Light>();
        sun->type = LightType::Directional;
        // The screen gets no field for the light, so this global is how the scene offers it; the
        // tests read the shadow strength back from the same object.
        RenderSettings::sun = sun;
        if (parts.grass)
        {
            GameObject* ground = GameObject::Create("Ground");
            ground->AddComponent<MeshFilter>()->SetMesh(MeshPrimitives::Plane({20, 20}, 2));
            GameObject* g = GameObject::Create("Grass");
            grass = g->AddComponent<GrassGPUInstancer>();
            // The tests read _Radius back from this material, so the grass needs one of its own as
            // well as a ground to build on.
            grass->grassMaterial = std::make_shared<Material>();
            grass->targetMeshRenderer = ground->AddComponent<MeshRenderer>();
        }
        volume = GameObject::Create("PostProcessing")->AddComponent<PostProcessVolume>();

        // Fields first, then its creation step, as a scene file gives them.
        h.scene()->OpenBatch();
        GameObject* go = GameObject::Create("MapMenu");
        m = go->AddComponent<MenuConfigs>();
        m->postProcessingVolume = volume;
        m->resolution = Label("Resolucao");
        m->buttonSetResolution = Press("BtnResolucao");
        m->fps = Label("FPS");
        m->buttonFPS = Press("BtnFPS");
        m->dpiScaleLabel = Label("DPI");
        m->buttonChangeDPI = Press("BtnDPI");
        m->antialiasingLabel = Label("AA");
        m->buttonChangeAntiAliasing = Press("BtnAA");
        m->postProcessingLabel = Label("Post");
        m->buttonPostProcessing = Press("BtnPost");
        m->pressetLabels = Label("Preset");
        m->buttonSetPressetGraphics = Press("BtnPreset");
        m->mapResolutionLabel = Label("Mapa");
        m->buttonMapResolution = Press("BtnMapa");
        m->controleSelectedLabel = Label("Controles");
        m->mouseSensitiveX = Bar("SensX", 0.1f, 10);
        m->mouseSensitiveY = Bar("SensY", 0.1f, 10);
        m->inputSpeedX = Bar("VelX", 10, 300);
        m->inputSpeedY = Bar("VelY", 10, 300);
        m->touchSpeed = Bar("Toque", 0.1f, 5);
        m->mouseSensitiveXLabel = Label("SensXLabel");
        m->mouseSensitiveYLabel = Label("SensYLabel");
        m->inputSpeedXLabel = Label("VelXLabel");
        m->inputSpeedYLabel = Label("VelYLabel");
        m->touchSpeedLabel = Label("ToqueLabel");
        m->invertYLabel = Label("InverterLabel");
        m->buttonInvertY = Press("BtnInverter");
        m->buttonSaveCameraSettings = Press("BtnSalvarCamera");
        m->lightShadowIntensitySlider = Bar("Sombra", 0, 1);
        m->lightShadowQualityLabel = Label("SombraQualidade");
        m->lightShadowIntensityLabel = Label("SombraIntensidade");
        m->buttonShadowQuality = Press("BtnSombra");
        m->sliderGrassDensity = Bar("Densidade", 0, 5);
        m->distanceViewGrass = Bar("Distancia", 20, 500);
        m->grassDensityLabel = Label("DensidadeLabel");
        m->distanceViewGrassLabel = Label("DistanciaLabel");
        m->buttonSaveGrassDensity = Press("BtnSalvarGrama");
        h.scene()->CloseBatch();
        // One frame is far short of the 0.5 s delay, so a test can look at the state between
        // creation and the delayed start, while the grass still has no build.
        h.Step(1);
        return m;
    }
    /// Past the delayed start (0.5 s after the scene starts).
    void Started() { h.StepSeconds(0.6f); }
    // A missing label gives a text that matches no expectation, so the comparison fails with a
    // readable message where a dereference would crash.
    static std::string Shown(const Ref<Text>& t) { return t ? t->text : std::string("<none>"); }
    // Fires the button's event directly, with no pointer and no hit test, so neither position nor
    // layout matters. The reference must not be null.
    static void Click(const Ref<Button>& b) { b->onClick.Invoke(); }

    // The raw pointers below own nothing: they point at components in the harness's scene, and a
    // later Build replaces those of the parts it creates.
    engine::testing::Harness h;
    MenuConfigs* m = nullptr;
    InputVehicles* hub = nullptr;
    PlayerController* player = nullptr;
    CarCameraOrbit* orbit = nullptr;
    GrassGPUInstancer* grass = nullptr;
    Light* sun = nullptr;
    PostProcessVolume* volume = nullptr;
};

// Follows startup in its two phases. Creation settles the frame rate, preset, resolution,
// anti-aliasing, render scale and post-processing; the delayed start adds shadows and grass.
// Expectations placed before Started therefore pin what must already hold after the first frame.
TEST_F(MenuConfigsTest, FirstLaunchShowsTheDefaultsAndAppliesThem)
{
    Build();
    EXPECT_EQ(Shown(m->fps), "FPS: 120");
    EXPECT_EQ(Time::targetFrameRate, 120);
    EXPECT_EQ(Shown(m->pressetLabels), "Preset: <color=yellow>Baixo</color>");
    // The 1280 x 720 screen has the same aspect as the 640 x 360 row, so the row is shown
    // unchanged.
    EXPECT_EQ(Shown(m->resolution), "640 x 360");
    EXPECT_EQ(Shown(m->antialiasingLabel), "Anti-aliasing (MSAA) <color=green>2x");
    // Numbers in labels use the Brazilian form with a decimal comma, and the labels are compared
    // exactly, colour tags included.
    EXPECT_EQ(Shown(m->dpiScaleLabel), "Escala DPI: <color=green>1,00");
    EXPECT_EQ(Shown(m->postProcessingLabel), "Post-Processing: <color=red>Desligado");
    EXPECT_FALSE(volume->gameObject()->activeSelf());
    EXPECT_EQ(Shown(m->mapResolutionLabel),
              "Resolução do Mapa: 1024 - <color=yellow>Atenção: Essa opção afeta performance");
    // A build during creation would make two in total, since the delayed start builds the grass as
    // well.
    EXPECT_EQ(grass->builds(), 0);

    Started();
    EXPECT_TRUE(m->started());
    // The name for switched-off shadows brings its own red tag, which ends up nested inside the
    // label's green one; a name such as Médio has no tag of its own.
    EXPECT_EQ(Shown(m->lightShadowQualityLabel),
              "Qualidade das Sombras: <color=green><color=red>Desligado</color></color>");
    EXPECT_EQ(Shown(m->lightShadowIntensityLabel), "Intensidade das Sombras: <color=green>0,5");
    EXPECT_FALSE(QualitySettings::shadows);
    // The strength reaches the light even while shadows are switched off.
    EXPECT_FLOAT_EQ(sun->shadowStrength, 0.5f);
    EXPECT_EQ(Shown(m->grassDensityLabel), "Densidade das Gramas: <color=green>1");
    EXPECT_EQ(Shown(m->distanceViewGrassLabel), "Distância das Gramas: <color=green>250");
    EXPECT_EQ(grass->grassPerSquareMeter, 1);
    EXPECT_FLOAT_EQ(grass->radius, 250.0f);
    // The view distance has to arrive in two places, the component's radius and the material's
    // _Radius; a change that sets only one of them fails here.
    EXPECT_FLOAT_EQ(grass->grassMaterial->GetFloat("_Radius"), 250.0f);
    EXPECT_EQ(grass->builds(), 1) << "the grass is built once, by the delayed start";
    EXPECT_EQ(Shown(m->invertYLabel), "Inverter Vertical: <color=red>Não");
    // Nothing stored: the map's own scheme and look speeds stand.
    EXPECT_EQ(hub->steeringType, InputVehicles::SteeringType::Mouse);
    EXPECT_EQ(Shown(m->controleSelectedLabel), "Controles: <color=green>Dispositivos externos (Mouse/Teclado)</color>");
    // Two more seconds show that the delayed start runs its build once and does not repeat it.
    h.StepSeconds(2.0f);
    EXPECT_EQ(grass->builds(), 1);
}

// Several cases start on the last entry of their cycle, so the one click also proves the wrap:
// anti-aliasing goes from 8x to Disabled, map resolution from 4096 to 512, and the screen
// resolution and frame rate indices from 4 to 0. The others take an ordinary step, such as render
// scale 0.75 to 1.0.
TEST_F(MenuConfigsTest, EachButtonStepsItsCycleAppliesLabelsAndStoresIt)
{
    // Buttons and labels are named by pointer to member because each case gets a new screen; they
    // are resolved against m only after Build.
    struct Case
    {
        const char* what;
        std::function<void()> store; // the value before the step, as stored
        Ref<Button> MenuConfigs::*button;
        Ref<Text> MenuConfigs::*label;
        std::string wantLabel;
        std::function<bool()> stored;
        // Map resolution has no live effect to look at before a reload, so its check simply
        // returns true.
        std::function<bool()> applied;
    } cases[] = {
        {"render scale", [] { PlayerPrefs::SetFloat("CurrentScale", 0.75f); }, &MenuConfigs::buttonChangeDPI,
         &MenuConfigs::dpiScaleLabel, "Escala DPI: <color=green>1,00",
         [] { return PlayerPrefs::GetFloat("CurrentScale") == 1.0f; },
         [] { return QualitySettings::renderScale == 1.0f; }},
        {"anti-aliasing", [] { PlayerPrefs::SetString("AntiAliasing", "8x"); }, &MenuConfigs::buttonChangeAntiAliasing,
         &MenuConfigs::antialiasingLabel, "Anti-aliasing (MSAA) <color=green>Disabled",
         [] { return PlayerPrefs::GetString("AntiAliasing") == "Disabled"; },
         [] { return QualitySettings::antiAliasing == 1; }},
        {"post-processing", [] { PlayerPrefs::SetInt("PostProcessing", 0); }, &MenuConfigs::buttonPostProcessing,
         &MenuConfigs::postProcessingLabel, "Post-Processing: <color=green>Ligado",
         [] { return PlayerPrefs::GetInt("PostProcessing") == 1; }, [] { return PostProcessVolume::AnyActive(); }},
        {"shadow quality", [] { PlayerPrefs::SetInt("ShadowQuality", 1); }, &MenuConfigs::buttonShadowQuality,
         &MenuConfigs::lightShadowQualityLabel, "Qualidade das Sombras: <color=green>Médio</color>",
         [] { return PlayerPrefs::GetInt("ShadowQuality") == 2; },
         [] { return QualitySettings::shadows && QualitySettings::shadowResolution == 512; }},
        {"map resolution", [] { PlayerPrefs::SetInt("MapResolution", 4096); }, &MenuConfigs::buttonMapResolution,
         &MenuConfigs::mapResolutionLabel,
         "Resolução do Mapa: 512 - <color=red>Precisa recarregar o Mapa para aplicar</color>",
         [] { return PlayerPrefs::GetInt("MapResolution") == 512; }, [] { return true; }},
        {"screen resolution", [] { PlayerPrefs::SetInt("CurrentResolutionIndex", 4); },
         &MenuConfigs::buttonSetResolution, &MenuConfigs::resolution, "640 x 360",
         [] { return PlayerPrefs::GetInt("CurrentResolutionIndex") == 0; },
         [] { return QualitySettings::player.maxSceneWidth == 640 && QualitySettings::player.maxSceneHeight == 360; }},
        {"frame rate", [] { PlayerPrefs::SetInt("TargetFPS", 4); }, &MenuConfigs::buttonFPS, &MenuConfigs::fps,
         "FPS: 30", [] { return PlayerPrefs::GetInt("TargetFPS") == 0; }, [] { return Time::targetFrameRate == 30; }},
        {"preset", [] { PlayerPrefs::SetInt("GraphicsPresset", 2); }, &MenuConfigs::buttonSetPressetGraphics,
         &MenuConfigs::pressetLabels, "Preset: <color=yellow>Médio</color>",
         [] { return PlayerPrefs::GetInt("GraphicsPresset") == 3; },
         [] { return QualitySettings::renderScale == 1.0f && QualitySettings::antiAliasing == 4; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Clears what the previous case and its click stored, so that each case starts from the
        // defaults plus its one stored value.
        PlayerPrefs::DeleteAll();
        c.store();
        Build();
        Started();
        Click(m->*c.button);
        EXPECT_EQ(Shown(m->*c.label), c.wantLabel);
        EXPECT_TRUE(c.stored());
        EXPECT_TRUE(c.applied());
    }
}

// None of the three stored values is an entry of its cycle, so a click has no current position to
// step from and must change nothing. This differs from the preset and frame rate indices, where a
// value outside the table falls back to a fixed one.
TEST_F(MenuConfigsTest, AValueOutsideItsCycleIsLeftAlone)
{
    PlayerPrefs::SetFloat("CurrentScale", 0.6f);
    PlayerPrefs::SetString("AntiAliasing", "16x");
    PlayerPrefs::SetInt("MapResolution", 3000);
    Build();
    Started();
    // Read after startup, so the later comparison covers the click alone, whatever count the
    // unknown text left in force.
    const int samples = QualitySettings::antiAliasing;
    Click(m->buttonChangeDPI);
    Click(m->buttonChangeAntiAliasing);
    Click(m->buttonMapResolution);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("CurrentScale"), 0.6f);
    EXPECT_EQ(PlayerPrefs::GetString("AntiAliasing"), "16x");
    EXPECT_EQ(QualitySettings::antiAliasing, samples) << "an unknown text sets no sample count";
    EXPECT_EQ(PlayerPrefs::GetInt("MapResolution"), 3000);
}

// One press steps 5 back to 0, and that single preset must move every graphics setting with it.
// The wide screen also shows that the preset's resolution row goes through the aspect fit: 640 *
// 1080 / 2400 = 288.
TEST_F(MenuConfigsTest, PresetFromMuitoAltoGoesToMuitoBaixoStoresEveryKeyAndFlushesOnce)
{
    PlayerPrefs::SetInt("GraphicsPresset", 5);
    Screen::width = 2400;
    Screen::height = 1080;
    Build();
    Started();
    const std::string file = h.dataDir() + "/prefs.json";
    // This must stay ahead of the click: it shows that storing values and starting the screen
    // leave the file unwritten, so its later existence is the preset's doing.
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing flushed the store before the press";
    Click(m->buttonSetPressetGraphics);
    EXPECT_EQ(Shown(m->pressetLabels), "Preset: <color=yellow>Muito Baixo</color>");
    // The preset writes this label with a colon after (MSAA), while startup and the anti-aliasing
    // button write it without one; the exact match keeps the two forms apart.
    EXPECT_EQ(Shown(m->antialiasingLabel), "Anti-aliasing (MSAA): <color=green>Disabled");
    EXPECT_EQ(Shown(m->dpiScaleLabel), "Escala DPI: <color=green>0,25");
    EXPECT_EQ(Shown(m->resolution), "640 x 288");
    EXPECT_EQ(Shown(m->postProcessingLabel), "Post-Processing: <color=red>Desligado");
    EXPECT_EQ(Shown(m->lightShadowIntensityLabel), "Intensidade das Sombras: <color=green>0,0");
    EXPECT_FLOAT_EQ(QualitySettings::renderScale, 0.25f);
    EXPECT_FALSE(QualitySettings::shadows);
    EXPECT_FLOAT_EQ(sun->shadowStrength, 0.0f);
    // An assertion that ends the test, since the text checks below mean nothing without the file.
    ASSERT_TRUE(std::filesystem::exists(file)) << "the preset flushes the store";
    const std::string text = ReadText(file);
    // The keys are searched for as raw text, so the store must write its JSON with no space after
    // the colon.
    for (const char* key :
         {"\"GraphicsPresset\":0", "\"CurrentScale\":0.25", "\"AntiAliasing\":\"Disabled\"",
          "\"CurrentResolutionIndex\":0", "\"PostProcessing\":0", "\"ShadowQuality\":0", "\"ShadowIntensity\":0"})
        EXPECT_NE(text.find(key), std::string::npos) << key << " in " << text;
}

// The two sliders act at different times. Shadow strength is rounded, stored and sent to the light
// on every move, while grass density waits for its save button and even then leaves the existing
// grass standing.
TEST_F(MenuConfigsTest, ShadowStrengthAndGrassDensityRoundHalfToEven)
{
    Build();
    Started();
    Slider* strength = m->lightShadowIntensitySlider.get();
    strength->SetValue(0.46f);
    EXPECT_EQ(Shown(m->lightShadowIntensityLabel), "Intensidade das Sombras: <color=green>0,5");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("ShadowIntensity"), 0.5f);
    EXPECT_FLOAT_EQ(sun->shadowStrength, 0.5f);
    EXPECT_FLOAT_EQ(strength->value(), 0.46f) << "the slider keeps its own position";
    // An exact tie at 2.5 tenths, which goes to the even 2; rounding half up would store 0.3.
    strength->SetValue(0.25f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("ShadowIntensity"), 0.2f);

    // Another tie: 2.5 is stored as 2 further down, not 3.
    m->sliderGrassDensity->SetValue(2.5f);
    EXPECT_EQ(grass->grassPerSquareMeter, 1) << "moving the slider only relabels it";
    Click(m->buttonSaveGrassDensity);
    EXPECT_EQ(PlayerPrefs::GetInt("GrassDensity"), 2);
    EXPECT_EQ(grass->grassPerSquareMeter, 2);
    // The label keeps the slider's own 2,5 although 2 was stored, and the red notice tells the
    // player that the new density needs a map reload.
    EXPECT_EQ(Shown(m->grassDensityLabel),
              "Densidade das Gramas: <color=green>2,5</color> <color=red>Precisa recarregar o mapa para aplicar!");
    EXPECT_EQ(grass->builds(), 1) << "saving does not rebuild the grass";
}

// The camera settings are held back until saved: moving a slider touches only its label, and the
// save button then stores the values and pushes them to both the player and the orbit camera.
TEST_F(MenuConfigsTest, CameraSlidersChangeLabelsOnlyUntilSaved)
{
    Build();
    Started();
    // Remembered from the live component, so the check does not depend on what the default
    // sensitivity is.
    const float before = player->mouseSensitivityX;
    m->mouseSensitiveX->SetValue(4.2f);
    m->inputSpeedY->SetValue(200.0f);
    EXPECT_EQ(Shown(m->mouseSensitiveXLabel), "Sensibilidade Horizontal: <color=green>4,2");
    EXPECT_EQ(Shown(m->inputSpeedYLabel), "Velocidade Vertical: <color=green>200");
    EXPECT_FLOAT_EQ(player->mouseSensitivityX, before);
    // An absent key, and not just an old value, shows that moving the slider stored nothing.
    EXPECT_FALSE(PlayerPrefs::HasKey("MouseSensitiveX"));
    Click(m->buttonInvertY);
    EXPECT_FALSE(player->invertY) << "the invert toggle waits for the save too";

    Click(m->buttonSaveCameraSettings);
    EXPECT_EQ(Toast::current(), "Configurações da camera salvos com sucesso!");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MouseSensitiveX"), 4.2f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("InputSpeedY"), 200.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("InvertY"), 1);
    // Puts the same three fields of the player and of the orbit camera through one set of checks.
    // The tuples copy the values, so they have to be made after the save click.
    for (auto fields : {std::tuple{player->mouseSensitivityX, player->inputSpeedY, player->invertY},
                        std::tuple{orbit->mouseSensitivityX, orbit->inputSpeedY, orbit->invertY}})
    {
        EXPECT_FLOAT_EQ(std::get<0>(fields), 4.2f);
        EXPECT_FLOAT_EQ(std::get<1>(fields), 200.0f);
        EXPECT_TRUE(std::get<2>(fields));
    }
}

// The cases differ in how much is lost. Without the hub none of the three results appears. Without
// the orbit camera only the camera push is missing, and shadows and grass still follow. Without
// the grass the first two stand, but started() stays false.
TEST_F(MenuConfigsTest, AMissingCollaboratorEndsTheDelayedStartAtTheStepThatNeedsIt)
{
    struct Case
    {
        const char* what;
        Parts parts;
        // The camera push is read from the player, which is present in all three cases; without an
        // orbit camera the player does not get the stored value either.
        bool camerasPushed, shadowsApplied, grassBuilt;
    } cases[] = {
        {"no driving hub", {false, true, true, true}, false, false, false},
        {"no orbit camera", {true, true, false, true}, false, true, true},
        {"no grass", {true, true, true, false}, true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PlayerPrefs::DeleteAll();
        // Stored values that leave a trace: 7.0 turns up in the player only if the camera step
        // ran, and the shadow quality sets an override only if the shadow step ran.
        PlayerPrefs::SetFloat("MouseSensitiveX", 7.0f);
        PlayerPrefs::SetInt("ShadowQuality", 3);
        // Clears the shadow override left by the previous case, since the check below asks only
        // whether one is set.
        QualitySettings::Reset();
        // Build leaves the pointer of a missing part alone. Without this the last case would still
        // look at the grass of the case before it, whose scene has been replaced.
        player = nullptr;
        grass = nullptr;
        Build(c.parts);
        Started();
        EXPECT_EQ(player && player->mouseSensitivityX == 7.0f, c.camerasPushed);
        EXPECT_EQ(QualitySettings::player.shadows.has_value(), c.shadowsApplied);
        EXPECT_EQ(grass && grass->builds() == 1, c.grassBuilt);
        // started() turns true only when the delayed start reaches its end, which in these cases
        // coincides with the grass being built.
        EXPECT_EQ(m->started(), c.grassBuilt);
    }
}

// The stored scheme replaces the hub's Mouse during startup. A later choice is pushed, stored and
// shown at once, with no save step such as the camera settings have.
TEST_F(MenuConfigsTest, SteeringButtonsShowStoreAndPushTheScheme)
{
    PlayerPrefs::SetInt("SteeringType", 1);
    Build();
    Started();
    EXPECT_EQ(hub->steeringType, InputVehicles::SteeringType::SteeringWheel);
    // Called directly because the fixture wires no steering buttons.
    m->ChangeInputSteer(0);
    EXPECT_EQ(hub->steeringType, InputVehicles::SteeringType::Buttons);
    EXPECT_EQ(PlayerPrefs::GetInt("SteeringType"), 0);
    EXPECT_EQ(Shown(m->controleSelectedLabel), "Controles: <color=green>Botões</color>");
}

TEST_F(MenuConfigsTest, AStoredFrameRateIndexOutsideTheTableUsesTheDefaultCap)
{
    // 5 is the first index past the five-entry table, -1 lies just below it and 99 far outside;
    // each must give the default index 2, which is 120. Started is not needed, because the cap is
    // already applied by the creation step.
    for (int stored : {5, -1, 99})
    {
        PlayerPrefs::SetInt("TargetFPS", stored);
        Build();
        EXPECT_EQ(Shown(m->fps), "FPS: 120") << stored;
        EXPECT_EQ(Time::targetFrameRate, 120) << stored;
    }
}

// The loader sets a cap of 60 of its own, so both creation orders are tried: the stored index 3,
// which is 240, has to win whether the loader comes before the screen or after it.
TEST_F(MenuConfigsTest, TheStoredCapHoldsWhicheverOfLoaderAndScreenComesFirst)
{
    PlayerPrefs::SetInt("TargetFPS", 3);
    for (bool loaderFirst : {true, false})
    {
        SCOPED_TRACE(loaderFirst ? "scene loader first" : "settings screen first");
        // Cleared for each pass, so that the second order cannot succeed on what the first one
        // left behind.
        Time::playerFrameRate = -1;
        h.NewScene("Mapa");
        auto loader = [] { GameObject::Create("SceneLoader")->AddComponent<SceneController>(); };
        if (loaderFirst)
            loader();
        // This screen has none of its labels or buttons assigned, so the cap has to be applied
        // without them.
        GameObject::Create("MapMenu")->AddComponent<MenuConfigs>();
        if (!loaderFirst)
            loader();
        h.Step(1);
        EXPECT_EQ(Time::targetFrameRate, 240);
    }
    // Without the screen the loader's own cap holds.
    h.NewScene("Menu");
    GameObject::Create("SceneLoader")->AddComponent<SceneController>();
    // Read with no step in between: the loader applies its cap as soon as it is created.
    EXPECT_EQ(Time::targetFrameRate, 60);
}

TEST_F(MenuConfigsTest, TheMapResolutionButtonStoresThePreferenceOnly)
{
    Build();
    Started();
    m->ChangeMapResolution();
    // With nothing stored the screen starts at 1024, so one step gives 2048.
    EXPECT_EQ(PlayerPrefs::GetInt("MapResolution"), 2048);
    EXPECT_EQ(m->mapResolution(), 2048);
}
} // namespace
