#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/RainEffect.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

/// The game clock and calendar (a 48-day year of 12 months of 4 days), the minute ticks, the midnight and
/// hour events, and the look of the day: seven day-part lighting templates, the day's rain and the puddles.
class WeatherManager : public engine::Behaviour
{
    ENGINE_COMPONENT(WeatherManager, engine::Behaviour)
  public:
    /// One lighting state.
    struct EnvironmentSettings
    {
        float sunIntensity = 0.0f;
        engine::Color sunColor{0, 0, 0, 0};
        engine::Color skyColor{0, 0, 0, 0};
        engine::Color equatorColor{0, 0, 0, 0};
        engine::Color fogColor{0, 0, 0, 0};
        float fogEndDistance = 0.0f;
        float atmosphere = 0.0f;
        float cloudBlend = 0.0f;
        float alpha = 0.0f;
        engine::Vector2 tillingClouds{100.0f, 100.0f};
        engine::Color grassColor{0, 0, 0, 0};

        static void Reflect(engine::TypeInfo<EnvironmentSettings>& type);
    };

    /// A day part, with its dry and its rainy look.
    struct EnvironmentTemplate
    {
        std::string templateName;
        EnvironmentSettings settingsSun;
        EnvironmentSettings settingsRain;

        static void Reflect(engine::TypeInfo<EnvironmentTemplate>& type);
    };

    /// A callback run every intervalInMinutes game minutes.
    struct TimeTick
    {
        float intervalInMinutes = 0.0f;
        float currentTimer = 0.0f;
        std::function<void()> callback;
    };

    static inline engine::Ref<WeatherManager> Instance;

    // Clock and calendar.
    int hour = 0;
    int minutes = 0;
    int currentDay = 0;
    int monthIndex = 0;
    int totalDaysYear = 48;
    float timeCounter = 0.0f;
    float timeMultiplier = 2.0f;
    std::vector<int> temperaturesArray{18, 19, 20, 21, 22, 23, 24, 25, 26, 24, 23, 22, 27, 28, 30, 32,
                                       31, 33, 34, 32, 30, 28, 27, 12, 13, 17, 16, 11, 9,  8,  6,  11,
                                       14, 18, 16, 18, 19, 21, 22, 24, 26, 25, 24, 22, 18, 17, 16, 15};
    std::vector<int> rainIntensityArray{0, 0, 0, 0, 0, 0, 2, 3, 0, 0, 0, 0, 5,  0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0,
                                        0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 3, 5, 0, 0, 7, 10};
    std::vector<std::string> months{"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                    "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    engine::PersistentEvent MidnightTrigger;
    engine::PersistentEvent MorningTrigger;
    engine::PersistentEvent NightTrigger;
    engine::Ref<engine::Text> monthLabel;
    engine::Ref<engine::Text> clockLabel;
    engine::Ref<engine::Text> temperatureLabel;

    // Lighting and weather.
    std::vector<EnvironmentTemplate> environmentTemplates;
    engine::Ref<engine::Light> _sun;
    engine::Ref<engine::Renderer> _clouds;
    std::shared_ptr<engine::Material> _terrainMaterial;
    std::shared_ptr<engine::Material> grassTerrainMaterial;
    engine::Ref<engine::Image> weather;
    std::string hardRainSprite;
    std::string smoothRainSprite;
    std::string sunSprite;
    float rainIntensity = 0.0f;
    engine::Ref<RainEffect> rainScript;
    float puddle = 0.0f;
    bool increasePuddle = false;
    bool decreasePuddle = false;
    float nextTime = 0.0f;
    float lerpClouds = 0.001f;
    int currentSettings = 0;
    float baseLerpDuration = 300.0f;
    float minLerpDuration = 5.0f;
    float elapsedTime = 0.0f;

    static void Reflect(engine::TypeInfo<WeatherManager>& type);

    /// Adds a tick counting from 0; an id already present is refused with a warning and kept as it was.
    /// Inside the tick pass, registering and removing take effect when the pass ends.
    void RegisterTimeTick(const std::string& id, float intervalInMinutes, std::function<void()> callback);
    void UnregisterTimeTick(const std::string& id);
    bool HasTimeTick(const std::string& id) const;

    /// Sets monthIndex and the label "Semana {week} - {Mmm}".
    void GetMonth();
    void GetTemperature();
    /// The day's rain, 0 to 1.
    float GetRainIntensity();
    /// Runs the clock fast until hour + avance (interface buttons).
    void AvanceTime(int avance);
    void AdvanceToHour(int targetHour);
    void SetTimeSpeed(int speed);

    /// After the clock fields were set (a load) or left as the scene has them: wraps them into range, then
    /// refreshes the clock, month and temperature labels and applies the hour's lighting.
    void RefreshClock();
    /// Applies the current hour's lighting at once (map load).
    void ApplyStartTime();
    void SetStartWeather(int templateIndex, int startHour, int startMinute);
    void CheckRain();
    /// Starts the cross-fade to a template; a fade already running stops where it is.
    void SetLerp(int templateIndex);
    void UpdatePuddle(bool increase);
    /// Length of a fade at the current multiplier, seconds.
    float tiiim() const;
    void UpdateClockLabel();

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Routine AdvanceToHourRoutine(int targetHour);
    engine::Routine LerpRoutine(int templateIndex);
    void AdvanceMinute();
    void RunMidnight();
    void RunHourEvents();
    void RunTicks();
    void EaseCloudTiling();
    void UpdatePuddles();
    void WrapClock();
    int DayIndex(const std::vector<int>& table, const char* tableName);
    const EnvironmentSettings* SettingsFor(int templateIndex, bool rainy);
    engine::Light* Sun();
    engine::Material* CloudMaterial();
    engine::Material* SkyMaterial();

    struct PendingTick
    {
        bool add = false;
        std::string id;
        TimeTick tick;
    };
    std::map<std::string, TimeTick> registeredTicks_;
    std::vector<PendingTick> pendingTicks_;
    bool tickPass_ = false;
    engine::RoutineHandle advance_;
    float advanceRemembered_ = 0.0f;
    engine::RoutineHandle fade_;
    bool warnedTables_ = false;
    bool warnedTemplates_ = false;
};
