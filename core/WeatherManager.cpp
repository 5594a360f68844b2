/*
 * Runs the game clock and drives lighting, rain, puddles and minute-based callbacks from it.
 * Update turns frame time into game minutes, and AdvanceMinute raises the midnight and hour events
 * before it runs the registered ticks. Certain hours start a fade towards a day-part template,
 * whose sun or rain variant depends on the rain intensity. ApplyStartTime sets the look directly
 * instead, for a clock that was set rather than run. Fades, cloud easing and puddles share
 * rainIntensity, which CheckRain refreshes from the current day's table entry.
 */
#include "core/WeatherManager.h"

#include <cmath>
#include <cstdio>

#include "core/ClockHooks.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"

using namespace engine;

namespace
{
constexpr float kSecondsPerMinute = 60.0f;
constexpr float kAdvanceMultiplier = 3600.0f;
constexpr float kRainyAbove = 0.1f;
constexpr float kPuddlesGrowFrom = 0.3f;
constexpr float kMaxPuddle = 4.0f;

// Brings a value into 0..range-1. The % operator keeps the sign, so Wrap(-1, 24) first gets -1 and
// then 23. The range must be positive.
int Wrap(int value, int range)
{
    int r = value % range;
    return r < 0 ? r + range : r;
}

/// The first n letters (code points) of a UTF-8 text.
std::string FirstLetters(const std::string& text, int n)
{
    std::size_t i = 0;
    for (int letters = 0; i < text.size() && letters < n; ++letters)
    {
        ++i;
        // Bytes of the form 10xxxxxx continue a UTF-8 letter; taking them along keeps a two-byte
        // letter such as "ç" whole and counts it once.
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
    }
    return text.substr(0, i);
}

// At t = 1 the target itself, not a + (b - a), which can miss it by a rounding step.
float Mix(float a, float b, float t) { return t >= 1.0f ? b : a + (b - a) * t; }

Color Mix(const Color& a, const Color& b, float t)
{
    if (t >= 1.0f)
        return b;
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
} // namespace

void WeatherManager::EnvironmentSettings::Reflect(TypeInfo<EnvironmentSettings>& type)
{
    type.Field("sunIntensity", &EnvironmentSettings::sunIntensity)
        .Field("sunColor", &EnvironmentSettings::sunColor)
        .Field("skyColor", &EnvironmentSettings::skyColor)
        .Field("equatorColor", &EnvironmentSettings::equatorColor)
        .Field("fogColor", &EnvironmentSettings::fogColor)
        .Field("fogEndDistance", &EnvironmentSettings::fogEndDistance)
        .Field("atmosphere", &EnvironmentSettings::atmosphere)
        .Field("cloudBlend", &EnvironmentSettings::cloudBlend)
        .Field("alpha", &EnvironmentSettings::alpha)
        .Field("tillingClouds", &EnvironmentSettings::tillingClouds)
        .Field("grassColor", &EnvironmentSettings::grassColor);
}

void WeatherManager::EnvironmentTemplate::Reflect(TypeInfo<EnvironmentTemplate>& type)
{
    type.Field("templateName", &EnvironmentTemplate::templateName)
        .Field("settingsSun", &EnvironmentTemplate::settingsSun)
        .Field("settingsRain", &EnvironmentTemplate::settingsRain);
}

void WeatherManager::Reflect(TypeInfo<WeatherManager>& type)
{
    type.Field("hour", &WeatherManager::hour)
        .Field("minutes", &WeatherManager::minutes)
        .Field("currentDay", &WeatherManager::currentDay)
        .Field("monthIndex", &WeatherManager::monthIndex)
        .Field("totalDaysYear", &WeatherManager::totalDaysYear)
        .Field("timeCounter", &WeatherManager::timeCounter)
        .Field("timeMultiplier", &WeatherManager::timeMultiplier)
        .Field("temperaturesArray", &WeatherManager::temperaturesArray)
        .Field("rainIntensityArray", &WeatherManager::rainIntensityArray)
        .Field("months", &WeatherManager::months)
        .Field("MidnightTrigger", &WeatherManager::MidnightTrigger)
        .Field("MorningTrigger", &WeatherManager::MorningTrigger)
        .Field("NightTrigger", &WeatherManager::NightTrigger)
        .Field("monthLabel", &WeatherManager::monthLabel)
        .Field("clockLabel", &WeatherManager::clockLabel)
        .Field("temperatureLabel", &WeatherManager::temperatureLabel)
        .Field("environmentTemplates", &WeatherManager::environmentTemplates)
        .Field("_sun", &WeatherManager::_sun)
        .Field("_clouds", &WeatherManager::_clouds)
        .Field("_terrainMaterial", &WeatherManager::_terrainMaterial)
        .Field("grassTerrainMaterial", &WeatherManager::grassTerrainMaterial)
        .Field("weather", &WeatherManager::weather)
        .Field("hardRainSprite", &WeatherManager::hardRainSprite)
        .Field("smoothRainSprite", &WeatherManager::smoothRainSprite)
        .Field("sunSprite", &WeatherManager::sunSprite)
        .Field("rainIntensity", &WeatherManager::rainIntensity)
        .Field("rainScript", &WeatherManager::rainScript)
        .Field("puddle", &WeatherManager::puddle)
        .Field("increasePuddle", &WeatherManager::increasePuddle)
        .Field("decreasePuddle", &WeatherManager::decreasePuddle)
        .Field("nextTime", &WeatherManager::nextTime)
        .Field("lerpClouds", &WeatherManager::lerpClouds)
        .Field("currentSettings", &WeatherManager::currentSettings)
        .Field("baseLerpDuration", &WeatherManager::baseLerpDuration)
        .Field("minLerpDuration", &WeatherManager::minLerpDuration)
        .Field("elapsedTime", &WeatherManager::elapsedTime)
        .Method("AvanceTime", &WeatherManager::AvanceTime)
        .Method("AdvanceToHour", &WeatherManager::AdvanceToHour)
        .Method("SetTimeSpeed", &WeatherManager::SetTimeSpeed)
        .Method("ApplyStartTime", &WeatherManager::ApplyStartTime)
        .Method("CheckRain", &WeatherManager::CheckRain)
        .Method("SetLerp", &WeatherManager::SetLerp);
}

void WeatherManager::Awake() { Instance = this; }

void WeatherManager::Start() { timeCounter = 0.0f; }

void WeatherManager::OnDestroy()
{
    if (Instance.get() == this)
        Instance = nullptr;
}

// ---- Clock -------------------------------------------------------------------------------------------------

void WeatherManager::Update()
{
    // A NaN compares false with 60 and would stop the clock for good, and an infinite count would
    // stay infinite after the subtraction, so both start again from zero.
    if (!std::isfinite(timeCounter))
        timeCounter = 0.0f;
    timeCounter += Time::deltaTime * timeMultiplier;
    EaseCloudTiling();
    if (timeCounter >= kSecondsPerMinute)
    {
        // At the advance speed of 3600, a frame of 1/60 s brings 60 and the clock moves one
        // minute. A frame of 1/30 s brings 120: one minute counts and the remainder of 60 becomes
        // 0.
        timeCounter -= kSecondsPerMinute;
        // One minute a frame at most; what a slow frame brought beyond that is dropped, not carried, so a
        // fast run never leaves a backlog that keeps the clock racing after it ends.
        if (timeCounter >= kSecondsPerMinute)
            timeCounter = std::fmod(timeCounter, kSecondsPerMinute);
        AdvanceMinute();
    }
    UpdatePuddles();
}

void WeatherManager::AdvanceMinute()
{
    ++minutes;
    if (minutes >= 60)
    {
        // Hour and minutes are settled before any event runs, so a listener that reads the clock
        // sees 0:00, for example, and not 23:60.
        hour = hour + 1 >= 24 ? 0 : hour + 1;
        minutes = 0;
        if (hour == 0)
            RunMidnight();
        RunHourEvents();
    }
    UpdateClockLabel();
    RunTicks();
}

void WeatherManager::RunMidnight()
{
    // The day moves first because the crop hook and the month and temperature labels below work on
    // the new day. With 48 days, day 47 is followed by 0.
    currentDay = currentDay >= totalDaysYear - 1 ? 0 : currentDay + 1;
    MidnightTrigger.Invoke();
    ClockHooks& hooks = ClockHooks::Get();
    if (hooks.processDailyInstallmentsCharges)
        hooks.processDailyInstallmentsCharges();
    if (hooks.processDailyRentalCharges)
        hooks.processDailyRentalCharges();
    if (hooks.updateTotalDebts)
        hooks.updateTotalDebts();
    if (hooks.updateTotalRents)
        hooks.updateTotalRents();
    if (hooks.initializeCultureMatrices)
        hooks.initializeCultureMatrices(true, currentDay);
    if (hooks.incrementSilageStage)
        hooks.incrementSilageStage();
    GetMonth();
    GetTemperature();
}

// Starts the day part that begins at this hour. Other hours keep the present one, so template 6
// from 19:00 holds through the night until 6:00. currentSettings changes along with each fade
// because EaseCloudTiling steers the cloud tiling by it.
void WeatherManager::RunHourEvents()
{
    auto fadeTo = [this](int index)
    {
        SetLerp(index);
        currentSettings = index;
    };
    switch (hour)
    {
    case 6:
        SetLerp(0);
        MorningTrigger.Invoke();
        currentSettings = 0;
        break;
    case 7:
        SetLerp(1);
        if (ClockHooks::Get().generateMissions)
            ClockHooks::Get().generateMissions();
        currentSettings = 1;
        break;
    case 10:
        fadeTo(2);
        break;
    case 12:
        fadeTo(3);
        break;
    case 16:
        fadeTo(4);
        break;
    case 18:
        fadeTo(5);
        break;
    case 19:
        NightTrigger.Invoke();
        fadeTo(6);
        break;
    default:
        break;
    }
}

// Each pass is one game minute: a tick with interval 15 fires on its 15th pass and then counts
// from 0 again. An interval of 1 or less fires every minute.
void WeatherManager::RunTicks()
{
    // While this is set, registering and unregistering only queue a request, because changing the
    // container here could break the loop or destroy the callback being run. A tick removed by
    // another's callback may therefore still fire in this pass.
    tickPass_ = true;
    for (auto& [id, tick] : registeredTicks_)
    {
        tick.currentTimer += 1.0f;
        if (tick.currentTimer >= tick.intervalInMinutes)
        {
            tick.currentTimer = 0.0f;
            if (tick.callback)
                tick.callback();
        }
    }
    // Lowered before the replay, or the calls below would only queue themselves again.
    tickPass_ = false;
    // What the callbacks asked for, in the order they asked.
    std::vector<PendingTick> pending = std::move(pendingTicks_);
    pendingTicks_.clear();
    for (PendingTick& p : pending)
    {
        if (p.add)
            RegisterTimeTick(p.id, p.tick.intervalInMinutes, std::move(p.tick.callback));
        else
            UnregisterTimeTick(p.id);
    }
}

void WeatherManager::RegisterTimeTick(const std::string& id, float intervalInMinutes, std::function<void()> callback)
{
    if (tickPass_)
    {
        pendingTicks_.push_back({true, id, TimeTick{intervalInMinutes, 0.0f, std::move(callback)}});
        return;
    }
    // The first registration of an id stays. To replace a callback, unregister the id first; this
    // also works from within a tick, as queued requests are replayed in order.
    if (registeredTicks_.count(id))
    {
        Log::Warning("Tick '" + id + "' já registrado.");
        return;
    }
    registeredTicks_.emplace(id, TimeTick{intervalInMinutes, 0.0f, std::move(callback)});
}

void WeatherManager::UnregisterTimeTick(const std::string& id)
{
    if (tickPass_)
    {
        pendingTicks_.push_back({false, id, {}});
        return;
    }
    registeredTicks_.erase(id);
}

void WeatherManager::UpdateClockLabel()
{
    if (Text* label = clockLabel.get())
    {
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d", hour, minutes);
        label->text = text;
    }
}

// Brings clock values into range before they serve as table indexes. The parts wrap separately,
// without a carry: hour 25 on day 3 becomes hour 1, still on day 3.
void WeatherManager::WrapClock()
{
    // Has to come before the wrapping, which takes a remainder by totalDaysYear.
    if (totalDaysYear <= 0)
    {
        Log::Warning("WeatherManager: totalDaysYear " + std::to_string(totalDaysYear) +
                     " is not a day count; using 48");
        totalDaysYear = 48;
    }
    int h = Wrap(hour, 24), m = Wrap(minutes, 60), d = Wrap(currentDay, totalDaysYear);
    if (h != hour || m != minutes || d != currentDay)
    {
        Log::Warning("WeatherManager: clock " + std::to_string(hour) + ":" + std::to_string(minutes) + " day " +
                     std::to_string(currentDay) + " is out of range; wrapped to " + std::to_string(h) + ":" +
                     std::to_string(m) + " day " + std::to_string(d));
        hour = h;
        minutes = m;
        currentDay = d;
    }
    if (!std::isfinite(timeMultiplier))
    {
        Log::Warning("WeatherManager: time multiplier is not a number; using 12");
        timeMultiplier = 12.0f;
    }
}

// Gives the current day as an index into the table, or -1 when the table is too short, which the
// callers turn into 0. WrapClock has made the day non-negative, so only the upper end is tested.
// One flag covers both tables, so only the first gap found is logged.
int WeatherManager::DayIndex(const std::vector<int>& table, const char* tableName)
{
    WrapClock();
    if (currentDay < static_cast<int>(table.size()))
        return currentDay;
    if (!warnedTables_)
        Log::Warning(std::string("WeatherManager: ") + tableName + " has no entry for day " +
                     std::to_string(currentDay) + "; reading 0");
    warnedTables_ = true;
    return -1;
}

void WeatherManager::GetMonth()
{
    WrapClock();
    // Four days make a month and twelve months a round of 48 days: day 47 gives 11, and day 50
    // gives 12 - 12 = 0. The label for day 50 shows week 50 % 4 + 1 = 3.
    monthIndex = currentDay / 4 - (currentDay / 48) * 12;
    std::string letters;
    if (monthIndex >= 0 && monthIndex < static_cast<int>(months.size()))
        letters = FirstLetters(months[monthIndex], 3);
    if (Text* label = monthLabel.get())
        label->text = "Semana " + std::to_string(currentDay % 4 + 1) + " - " + letters;
}

void WeatherManager::GetTemperature()
{
    int day = DayIndex(temperaturesArray, "temperaturesArray");
    int degrees = day < 0 ? 0 : temperaturesArray[day];
    if (Text* label = temperatureLabel.get())
        label->text = std::to_string(degrees) + "°";
}

// The table holds tenths: an entry of 7 becomes 0.7. A day without an entry counts as dry.
float WeatherManager::GetRainIntensity()
{
    int day = DayIndex(rainIntensityArray, "rainIntensityArray");
    return day < 0 ? 0.0f : static_cast<float>(rainIntensityArray[day]) / 10.0f;
}

// Counts from the present hour: 8 more at 20 gives 28, wrapped to 4. A step of 24 lands on the
// present hour, so the clock does not run on.
void WeatherManager::AvanceTime(int avance) { AdvanceToHour(Wrap(avance + hour, 24)); }

void WeatherManager::AdvanceToHour(int targetHour)
{
    // A second press while one runs takes over from it; otherwise it would remember 3600 as the speed to
    // go back to and the clock would never slow down again.
    if (advance_.running())
    {
        // The stopped routine never reaches its own last line, so the speed it kept is put back
        // here.
        StopCoroutine(advance_);
        timeMultiplier = advanceRemembered_;
    }
    advance_ = StartCoroutine(AdvanceToHourRoutine(Wrap(targetHour, 24)));
}

Routine WeatherManager::AdvanceToHourRoutine(int targetHour)
{
    advanceRemembered_ = timeMultiplier;
    timeMultiplier = kAdvanceMultiplier;
    // Update moves the clock by at most one minute a frame, so the running clock cannot skip past
    // the target hour between two checks.
    while (hour != targetHour)
        co_await NextFrame{};
    timeMultiplier = advanceRemembered_;
}

void WeatherManager::SetTimeSpeed(int speed) { timeMultiplier = static_cast<float>(speed); }

// Brings labels and lighting into line with the clock fields after they were set directly.
// Wrapping comes first so that the label never shows an hour out of range.
void WeatherManager::RefreshClock()
{
    WrapClock();
    UpdateClockLabel();
    GetMonth();
    GetTemperature();
    ApplyStartTime();
}

// ---- Lighting, rain and puddles ----------------------------------------------------------------------------

float WeatherManager::tiiim() const
{
    // Fade length in seconds, shorter the faster the clock runs but not below minLerpDuration: a
    // base of 60 at speed 12 gives 5. A stopped clock uses the base undivided, which avoids a
    // division by zero.
    float base = timeMultiplier > 0.0f ? baseLerpDuration / timeMultiplier : baseLerpDuration;
    return Mathf::Max(minLerpDuration, base);
}

// The result points into environmentTemplates, so it holds only while that list is unchanged. It
// is null for an index without a template, and callers then leave the look alone.
const WeatherManager::EnvironmentSettings* WeatherManager::SettingsFor(int templateIndex, bool rainy)
{
    if (templateIndex < 0 || templateIndex >= static_cast<int>(environmentTemplates.size()))
    {
        if (!warnedTemplates_)
            Log::Warning("WeatherManager: no day-part template " + std::to_string(templateIndex) + " (the scene has " +
                         std::to_string(environmentTemplates.size()) + "); the lighting stays as it is");
        warnedTemplates_ = true;
        return nullptr;
    }
    const EnvironmentTemplate& t = environmentTemplates[static_cast<std::size_t>(templateIndex)];
    return rainy ? &t.settingsRain : &t.settingsSun;
}

// Falls back to the main light when none is assigned and keeps it in _sun, which the fade steps
// read directly.
Light* WeatherManager::Sun()
{
    if (!_sun)
        _sun = Light::main();
    return _sun.get();
}

Material* WeatherManager::CloudMaterial()
{
    Renderer* clouds = _clouds.get();
    return clouds ? clouds->material() : nullptr;
}

Material* WeatherManager::SkyMaterial()
{
    // The shared default sky is never written: the scene gets a copy of its own, dropped at unload.
    if (!RenderSettings::skybox)
        RenderSettings::skybox = std::make_shared<Material>(*RenderSettings::EffectiveSkybox());
    return RenderSettings::skybox.get();
}

void WeatherManager::CheckRain()
{
    float r = GetRainIntensity();
    // Table entries of 7 and up show the hard-rain icon, 1 to 6 the light one and 0 the sun.
    if (Image* icon = weather.get())
        icon->sprite = r > 0.6f ? hardRainSprite : (r > 0.0f ? smoothRainSprite : sunSprite);
    rainIntensity = r;
    // Exactly one of the two flags ends up set: an entry of 3 already fills the puddles, an entry
    // of 2 drains them.
    increasePuddle = r >= kPuddlesGrowFrom;
    decreasePuddle = r < kPuddlesGrowFrom;
}

// Sets the look of a day part at once, without a fade. A running fade has to be stopped
// beforehand, or its next step would overwrite these values.
void WeatherManager::SetStartWeather(int templateIndex, int startHour, int startMinute)
{
    hour = startHour;
    minutes = startMinute;
    UpdateClockLabel();
    // Runs before the template is picked because it refreshes the rainIntensity that chooses
    // between the sun and rain variants.
    CheckRain();
    GetMonth();
    GetTemperature();
    if (RainEffect* rain = rainScript.get())
        rain->intensity = rainIntensity;
    const EnvironmentSettings* s = SettingsFor(templateIndex, rainIntensity > kRainyAbove);
    if (s)
    {
        if (Light* sun = Sun())
        {
            sun->intensity = s->sunIntensity;
            sun->color = s->sunColor;
        }
        RenderSettings::ambientSkyColor = s->skyColor;
        RenderSettings::ambientEquatorColor = s->equatorColor;
        RenderSettings::fogColor = s->fogColor;
        RenderSettings::fogEndDistance = s->fogEndDistance;
        SkyMaterial()->SetFloat("_AtmosphereThickness", s->atmosphere);
        if (Material* clouds = CloudMaterial())
        {
            clouds->SetFloat("_CloudsBlend", s->cloudBlend);
            clouds->SetFloat("_Alpha", s->alpha);
            clouds->SetVector("_Tilling", {s->tillingClouds.x, s->tillingClouds.y, 0.0f, 0.0f});
        }
    }
    if (hour == 0)
        MidnightTrigger.Invoke();
    if (hour == 6)
        MorningTrigger.Invoke();
    if (hour == 19)
        NightTrigger.Invoke();
    if (RainEffect* rain = rainScript.get())
        rain->followCamera = Camera::main();
    if (s && grassTerrainMaterial)
        grassTerrainMaterial->SetColor("_GrassColor", s->grassColor);
}

// Applies, in order, each day part that has begun since 6:00, so the last one decides the look:
// 13:00 applies templates 0, 1, 2 and 3 and leaves currentSettings at 3. Before 6:00 only the
// night template, 6, is applied.
void WeatherManager::ApplyStartTime()
{
    WrapClock();
    if (fade_.running())
        StopCoroutine(fade_);
    const int h = hour, m = minutes;
    int last = 6;
    if (h >= 6)
    {
        SetStartWeather(0, h, m);
        last = 0;
        if (h >= 7)
        {
            SetStartWeather(1, h, m);
            if (ClockHooks::Get().generateMissions)
                ClockHooks::Get().generateMissions();
            last = 1;
        }
        // Entry i belongs to template i + 2. These hours match the cases in RunHourEvents, and the
        // two must change together, or a loaded clock would look different from one that ran.
        static const int kFromHour[] = {10, 12, 16, 18, 19};
        for (int i = 0; i < 5; ++i)
            if (h >= kFromHour[i])
            {
                SetStartWeather(i + 2, h, m);
                last = i + 2;
            }
    }
    else
        SetStartWeather(6, h, m);
    currentSettings = last;
    GetMonth();
    GetTemperature();
}

void WeatherManager::SetLerp(int templateIndex)
{
    // One fade at a time: a new one starts from wherever the running one got to.
    if (fade_.running())
        StopCoroutine(fade_);
    fade_ = StartCoroutine(LerpRoutine(templateIndex));
}

Routine WeatherManager::LerpRoutine(int templateIndex)
{
    // Taken once, so a change of clock speed does not alter a fade already under way.
    const float duration = tiiim();
    elapsedTime = 0.0f;
    // The variant follows the rain already falling, before the day's rain is read again.
    RainEffect* rain = rainScript.get();
    const EnvironmentSettings* chosen = SettingsFor(templateIndex, rain && rain->intensity > kRainyAbove);
    CheckRain();
    if (!chosen)
        co_return;
    // A copy, because the pointer into the template list might not stay valid across the waits
    // below.
    const EnvironmentSettings target = *chosen;

    Light* sun = Sun();
    Material* sky = SkyMaterial();
    Material* clouds = CloudMaterial();
    // The start values are held for the whole fade, so each step is a straight blend by t.
    // Blending from the present value instead would make the speed uneven.
    const float sunFrom = sun ? sun->intensity : 0.0f;
    const Color skyFrom = RenderSettings::ambientSkyColor;
    const Color equatorFrom = RenderSettings::ambientEquatorColor;
    const Color fogFrom = RenderSettings::fogColor;
    const float fogEndFrom = RenderSettings::fogEndDistance;
    const float atmosphereFrom = sky->GetFloat("_AtmosphereThickness");
    const float blendFrom = clouds ? clouds->GetFloat("_CloudsBlend") : 0.0f;
    const float alphaFrom = clouds ? clouds->GetFloat("_Alpha") : 0.0f;
    const float rainFrom = rain ? rain->intensity : 0.0f;
    const Color grassFrom = grassTerrainMaterial ? grassTerrainMaterial->GetColor("_GrassColor") : Color{};

    // Objects may go between frames; every one is looked up again on each step.
    auto apply = [&](float t)
    {
        auto mix = [t](float a, float b) { return Mix(a, b, t); };
        if (Light* s = _sun.get())
            s->intensity = mix(sunFrom, target.sunIntensity);
        RenderSettings::ambientSkyColor = Mix(skyFrom, target.skyColor, t);
        RenderSettings::ambientEquatorColor = Mix(equatorFrom, target.equatorColor, t);
        RenderSettings::fogColor = Mix(fogFrom, target.fogColor, t);
        RenderSettings::fogEndDistance = mix(fogEndFrom, target.fogEndDistance);
        SkyMaterial()->SetFloat("_AtmosphereThickness", mix(atmosphereFrom, target.atmosphere));
        if (Material* c = CloudMaterial())
        {
            c->SetFloat("_CloudsBlend", mix(blendFrom, target.cloudBlend));
            c->SetFloat("_Alpha", mix(alphaFrom, target.alpha));
        }
        // Rain aims at the member rainIntensity, read anew on each step, so a later CheckRain
        // redirects a fade that is still running.
        if (RainEffect* r = rainScript.get())
            r->intensity = mix(rainFrom, rainIntensity);
    };
    while (elapsedTime < duration)
    {
        elapsedTime += Time::deltaTime;
        const float t = Mathf::Clamp01(elapsedTime / duration);
        apply(t);
        if (grassTerrainMaterial)
            grassTerrainMaterial->SetColor("_GrassColor", Mix(grassFrom, target.grassColor, t));
        co_await NextFrame{};
    }
    // Also covers a duration of 0, where the loop above never runs.
    apply(1.0f);
    // The tiling is not blended by t: EaseCloudTiling moves it a little each frame, and this sets
    // the exact end value.
    if (Material* c = CloudMaterial())
        c->SetVector("_Tilling", {target.tillingClouds.x, target.tillingClouds.y, 0.0f, 0.0f});
    Shader::SetGlobalColor("_GrassColor", target.grassColor);
}

void WeatherManager::EaseCloudTiling()
{
    Material* clouds = CloudMaterial();
    if (!clouds)
        return;
    const EnvironmentSettings* s = SettingsFor(currentSettings, rainIntensity > kRainyAbove);
    if (!s)
        return;
    // Covers a share of the remaining gap each frame: 1% with lerpClouds at 0.5 and a frame of
    // 0.02 s. The clamp keeps a long frame from overshooting.
    const float f = Mathf::Clamp01(lerpClouds * Time::deltaTime);
    Vector4 v = clouds->GetVector("_Tilling");
    clouds->SetVector("_Tilling",
                      {v.x + (s->tillingClouds.x - v.x) * f, v.y + (s->tillingClouds.y - v.y) * f, 0.0f, 0.0f});
}

void WeatherManager::UpdatePuddles()
{
    if ((increasePuddle || decreasePuddle) && Time::time >= nextTime)
    {
        UpdatePuddle(rainIntensity >= kPuddlesGrowFrom);
        nextTime = static_cast<float>(Time::time + 1.0);
    }
}

void WeatherManager::UpdatePuddle(bool increase)
{
    const float dt = Time::deltaTime;
    // With a frame of 0.02 s, one pass adds 0.2 or takes off 0.08, so filling from 0 to 4 takes
    // about 20 passes and draining about 50. The clamp holds the level within 0..4.
    if (increase && puddle < kMaxPuddle)
        puddle = Mathf::Clamp(puddle + dt * 10.0f, 0.0f, kMaxPuddle);
    else if (!increase && puddle > 0.0f)
        puddle = Mathf::Clamp(puddle - dt * 4.0f, 0.0f, kMaxPuddle);
    if (_terrainMaterial)
    {
        const float current = _terrainMaterial->GetFloat("_PuddleIntensity");
        // Scales the level of 0..4 to 0..1. The material then moves only part of the way there, 1%
        // of the gap at 0.02 s, so it trails behind the level.
        const float target = Mathf::Clamp01(puddle * 0.25f);
        _terrainMaterial->SetFloat("_PuddleIntensity", current + (target - current) * Mathf::Clamp01(dt * 0.5f));
    }
}
