/*
 * Drives one WeatherManager through its clock, calendar, ticks, speed-ups, fades, rain and puddles
 * in a small scene built by hand. The fixture points the global clock hooks and the manager's
 * triggers at one list, calls, so a test can check the order of events across both. Tests write
 * the clock fields directly and then step the harness, at 1/60 s a frame unless they pass another
 * length. At a multiplier of 3600 such a frame is one game minute, so frame counts stand for
 * minutes. The first step also runs Start, which is why several tests spend a frame before they
 * measure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/ClockHooks.h"
#include "core/WeatherManager.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace
{
// Template i lights the sun at 0.1 + 0.1 i (rainy: half that), so a reading tells which one is in force.
WeatherManager::EnvironmentTemplate MakeTemplate(int i)
{
    WeatherManager::EnvironmentTemplate t;
    t.templateName = "T" + std::to_string(i);
    // Only the sun intensity, the fog end and the green of the grass take the scale; the other
    // values are equal in both variants. Template 3 has a dry sun of 0.1 + 0.3 = 0.4 and fog
    // ending at 400, against 0.2 and 200 in rain.
    auto fill = [i](WeatherManager::EnvironmentSettings& s, float scale)
    {
        float k = static_cast<float>(i);
        s.sunIntensity = (0.1f + 0.1f * k) * scale;
        s.sunColor = {1.0f, 0.5f + 0.05f * k, 0.2f, 1.0f};
        s.skyColor = {0.1f * k, 0.2f, 0.3f, 1.0f};
        s.equatorColor = {0.2f, 0.1f * k, 0.3f, 1.0f};
        s.fogColor = {0.3f, 0.2f, 0.1f * k, 1.0f};
        s.fogEndDistance = 100.0f * (k + 1.0f) * scale;
        s.atmosphere = 0.5f + 0.25f * k;
        s.cloudBlend = 0.1f * k;
        s.alpha = 1.0f - 0.1f * k;
        s.tillingClouds = {10.0f * (k + 1.0f), 20.0f * (k + 1.0f)};
        s.grassColor = {0.05f * k, 0.5f * scale, 0.1f, 1.0f};
    };
    fill(t.settingsSun, 1.0f);
    fill(t.settingsRain, 0.5f);
    return t;
}

// Repeats the sun formula of MakeTemplate, so the two must change together.
float SunOf(int i, bool rainy = false) { return (0.1f + 0.1f * static_cast<float>(i)) * (rainy ? 0.5f : 1.0f); }

class WeatherManagerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The hooks are shared state that outlives a test, and the lambdas below hold this
        // fixture's address. The old set is copied here and put back in TearDown, or later calls
        // would reach a dead fixture.
        savedHooks_ = ClockHooks::Get();
        ClockHooks& hooks = ClockHooks::Get();
        hooks.processDailyInstallmentsCharges = [this] { calls.push_back("installments"); };
        hooks.processDailyRentalCharges = [this] { calls.push_back("rentals"); };
        hooks.updateTotalDebts = [this] { calls.push_back("debts"); };
        hooks.updateTotalRents = [this] { calls.push_back("rents"); };
        // The entry keeps both arguments: growth on day 9 reads "crops grow 9", and a call without
        // growth reads "crops 9".
        hooks.initializeCultureMatrices = [this](bool growth, int day)
        { calls.push_back(std::string("crops ") + (growth ? "grow " : "") + std::to_string(day)); };
        hooks.incrementSilageStage = [this] { calls.push_back("silage"); };
        hooks.generateMissions = [this] { calls.push_back("missions"); };

        h.NewScene("Clock");
        GameObject* sunObj = GameObject::Create("Sun");
        sun = sunObj->AddComponent<Light>();
        GameObject* labels = GameObject::Create("Labels");
        clock = GameObject::Create("Clock", labels->transform())->AddComponent<Text>();
        month = GameObject::Create("Month", labels->transform())->AddComponent<Text>();
        temperature = GameObject::Create("Temperature", labels->transform())->AddComponent<Text>();
        icon = GameObject::Create("Icon", labels->transform())->AddComponent<Image>();
        GameObject* rainObj = GameObject::Create("Rain");
        rain = rainObj->AddComponent<RainEffect>();

        GameObject* go = GameObject::Create("WorldManager");
        // No frame runs between this line and the end of SetUp, so Start finds the references,
        // templates and listeners in place.
        wm = go->AddComponent<WeatherManager>();
        wm->clockLabel = clock;
        wm->monthLabel = month;
        wm->temperatureLabel = temperature;
        wm->weather = icon;
        wm->hardRainSprite = "hard";
        wm->smoothRainSprite = "light";
        wm->sunSprite = "sun";
        wm->_sun = sun;
        wm->rainScript = rain;
        wm->_terrainMaterial = std::make_shared<Material>();
        wm->grassTerrainMaterial = std::make_shared<Material>();
        for (int i = 0; i < 7; ++i)
            wm->environmentTemplates.push_back(MakeTemplate(i));
        // The listener keeps the name as a bare pointer, so pass string literals, which live as
        // long as the program.
        auto record = [this](const char* name) { return [this, name](const Variant&) { calls.push_back(name); }; };
        wm->MidnightTrigger.AddListener(record("MidnightTrigger"));
        wm->MorningTrigger.AddListener(record("MorningTrigger"));
        wm->NightTrigger.AddListener(record("NightTrigger"));
    }
    void TearDown() override
    {
        ClockHooks::Get() = savedHooks_;
        // Fades write global shader values such as _GrassColor, which would otherwise carry over
        // into the next test.
        Shader::ClearGlobals();
    }

    void SetClock(int hour, int minute, int day, float multiplier)
    {
        wm->hour = hour;
        wm->minutes = minute;
        wm->currentDay = day;
        wm->timeMultiplier = multiplier;
    }
    int Count(const std::string& name) const
    {
        int n = 0;
        for (const auto& c : calls)
            n += c == name;
        return n;
    }

    engine::testing::Harness h;
    // These pointers refer to components in the harness scene and are not deleted by the fixture.
    // Once a test destroys an object, its pointer must not be used again.
    WeatherManager* wm = nullptr;
    Light* sun = nullptr;
    Text* clock = nullptr;
    Text* month = nullptr;
    Text* temperature = nullptr;
    Image* icon = nullptr;
    RainEffect* rain = nullptr;
    std::vector<std::string> calls;

  private:
    ClockHooks savedHooks_;
};

TEST_F(WeatherManagerTest, GameMinutesFollowFrameTimeTimesTheMultiplierAtMostOnePerFrame)
{
    struct Case
    {
        float multiplier;
        float fps;
        float seconds;
        int expectedMinutes;
    };
    // At 12 a frame of 1/60 s adds 0.2 game seconds: 4.9 s gives 58.8, short of a minute, and 5.1
    // s gives 61.2, just past it. At 3600 and 20 fps a frame brings 180 game seconds, yet only one
    // minute may be counted, so 60 frames still make 60 minutes.
    const Case cases[] = {
        {12.0f, 60.0f, 4.9f, 0}, // a minute takes 5 real seconds at 12
        {12.0f, 60.0f, 5.1f, 1},    {12.0f, 30.0f, 60.1f, 12}, {60.0f, 60.0f, 10.05f, 10}, // a minute a second at 60
        {3600.0f, 60.0f, 1.0f, 60}, // the cap: an hour takes 60 frames
        {3600.0f, 30.0f, 2.0f, 60}, // below 60 fps still one a frame
        {3600.0f, 20.0f, 3.0f, 60},
    };
    for (const Case& c : cases)
    {
        SetClock(8, 0, 0, c.multiplier);
        // Drops the remainder of the case before. The first leaves about 58.8 game seconds, which
        // would bring the second case's minute far too early.
        wm->timeCounter = 0.0f;
        // Rounds rather than truncates, since a product such as 4.9 * 60 may land just under 294
        // and lose a frame.
        int frames = static_cast<int>(std::lround(c.seconds * c.fps));
        h.Step(frames, 1.0f / c.fps);
        int elapsed = (wm->hour - 8) * 60 + wm->minutes;
        EXPECT_EQ(elapsed, c.expectedMinutes) << "multiplier " << c.multiplier << " at " << c.fps << " fps";
        // Time above the cap must be dropped, not saved up, or the clock would go on running fast
        // after the multiplier falls.
        EXPECT_LT(wm->timeCounter, 60.0f);
    }
}

TEST_F(WeatherManagerTest, TwoDaysAtFullSpeedRunMidnightAndHourEventsInOrder)
{
    SetClock(23, 0, 8, 3600.0f);
    std::vector<int> fadeHours;
    std::vector<float> elapsedAtMorning, elapsedAtNight;
    wm->MorningTrigger.AddListener([&](const Variant&) { elapsedAtMorning.push_back(wm->elapsedTime); });
    wm->NightTrigger.AddListener([&](const Variant&) { elapsedAtNight.push_back(wm->elapsedTime); });
    std::vector<std::string> monthAfterMidnight, temperatureAfterMidnight;
    // Added after the fixture's own recorder, so its entry follows "MidnightTrigger" in the list.
    // It shows that the day has already moved on when the trigger runs.
    wm->MidnightTrigger.AddListener([&](const Variant&) { calls.push_back("day " + std::to_string(wm->currentDay)); });
    h.Step(1); // Start
    // Drops what the first frame recorded, so the list starts at the first midnight and the fixed
    // offsets below hold.
    calls.clear();
    int lastHour = wm->hour, lastDay = wm->currentDay;
    // The first frame already counted a minute: 23:01 of day 8 to 23:00 of day 10.
    for (int frame = 0; frame < 2 * 1440 - 1; ++frame)
    {
        float elapsedBefore = wm->elapsedTime;
        h.Step(1);
        // A fade that has just begun has run for one frame at most, about 0.017 s. A changed
        // elapsedTime below 0.02 in a frame where the hour moved therefore means that a new fade
        // started there.
        if (wm->hour != lastHour && wm->elapsedTime != elapsedBefore && wm->elapsedTime < 0.02f)
            fadeHours.push_back(wm->hour);
        if (wm->currentDay != lastDay)
        {
            monthAfterMidnight.push_back(month->text);
            temperatureAfterMidnight.push_back(temperature->text);
        }
        lastHour = wm->hour;
        lastDay = wm->currentDay;
    }

    const std::vector<std::string> midnight9 = {"MidnightTrigger", "day 9", "installments", "rentals",
                                                "debts",           "rents", "crops grow 9", "silage"};
    ASSERT_GE(calls.size(), midnight9.size());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 8), midnight9);
    const std::vector<std::string> dayOne = {"MorningTrigger", "missions",      "NightTrigger", "MidnightTrigger",
                                             "day 10",         "installments",  "rentals",      "debts",
                                             "rents",          "crops grow 10", "silage"};
    // The first midnight fills entries 0 to 7 and the next 24 hours fill 8 to 18. The morning,
    // missions and night of the second day come after these and are covered by the counts below.
    EXPECT_EQ(std::vector<std::string>(calls.begin() + 8, calls.begin() + 19), dayOne);
    EXPECT_EQ(Count("MidnightTrigger"), 2);
    EXPECT_EQ(Count("MorningTrigger"), 2);
    EXPECT_EQ(Count("NightTrigger"), 2);
    EXPECT_EQ(Count("missions"), 2);

    // Fades at every day-part hour, twice; the 06:00 fade runs before the morning event, the 19:00 one after
    // the night event.
    EXPECT_EQ(fadeHours, (std::vector<int>{6, 7, 10, 12, 16, 18, 19, 6, 7, 10, 12, 16, 18, 19}));
    ASSERT_EQ(elapsedAtMorning.size(), 2u);
    EXPECT_LT(elapsedAtMorning[0], 0.02f) << "the fade had not started at MorningTrigger";
    ASSERT_EQ(elapsedAtNight.size(), 2u);
    // An hour lasts 60 frames at this speed, so the fade begun at 18:00 has run for about one
    // second when NightTrigger comes. A reading near zero would mean that the 19:00 fade had
    // already replaced it.
    EXPECT_GT(elapsedAtNight[0], 0.5f) << "the 19:00 fade started before NightTrigger";

    EXPECT_EQ(monthAfterMidnight, (std::vector<std::string>{"Semana 2 - Mar", "Semana 3 - Mar"}));
    EXPECT_EQ(temperatureAfterMidnight, (std::vector<std::string>{"24°", "23°"}));
    EXPECT_EQ(wm->currentDay, 10);
    EXPECT_EQ(wm->monthIndex, 2);
    EXPECT_EQ(clock->text, "23:00");
}

TEST_F(WeatherManagerTest, MidnightWrapsTheMinuteHourAndYear)
{
    // Day 47 is the last of the 48-day year, so one minute has to carry through minute, hour, day
    // and month together.
    SetClock(23, 59, 47, 60.0f);
    h.Step(1); // Start resets the counter
    // A minute takes 60 frames at this multiplier; the extra one leaves room for rounding in the
    // summed frame times.
    h.Step(61);
    EXPECT_EQ(wm->hour, 0);
    EXPECT_EQ(wm->minutes, 0);
    EXPECT_EQ(wm->currentDay, 0);
    EXPECT_EQ(clock->text, "00:00");
    EXPECT_EQ(month->text, "Semana 1 - Jan");
    EXPECT_EQ(temperature->text, "18°");
}

TEST_F(WeatherManagerTest, CalendarLabelsAndDayTables)
{
    struct Case
    {
        int day;
        const char* month;
        const char* temperature;
        float rain;
        int monthIndex;
    };
    // Month index is day / 4 and week is day % 4 + 1: day 27 gives 6 and 4, "Semana 4 - Jul". Days
    // 0 and 47 are the two ends of the tables.
    const Case cases[] = {
        {0, "Semana 1 - Jan", "18°", 0.0f, 0},   {9, "Semana 2 - Mar", "24°", 0.0f, 2},
        {27, "Semana 4 - Jul", "11°", 0.1f, 6},  {36, "Semana 1 - Out", "19°", 1.0f, 9},
        {47, "Semana 4 - Dez", "15°", 1.0f, 11},
    };
    for (const Case& c : cases)
    {
        wm->currentDay = c.day;
        wm->GetMonth();
        wm->GetTemperature();
        EXPECT_EQ(month->text, c.month) << c.day;
        EXPECT_EQ(temperature->text, c.temperature) << c.day;
        EXPECT_EQ(wm->monthIndex, c.monthIndex) << c.day;
        EXPECT_FLOAT_EQ(wm->GetRainIntensity(), c.rain) << c.day;
    }
    wm->hour = 7;
    wm->minutes = 5;
    wm->UpdateClockLabel();
    EXPECT_EQ(clock->text, "07:05");
}

TEST_F(WeatherManagerTest, LoadedClockValuesOutOfRangeAreWrappedBeforeTheTablesAreRead)
{
    struct Case
    {
        int hour, minute, day;
        int wantHour, wantMinute, wantDay;
    };
    // Each field wraps on its own, with no carry: 75 minutes become 15 without adding an hour to
    // 30, which becomes 6, and day 100 becomes 100 - 96 = 4. Negative values count back from the
    // end, so -5 minutes become 55. The last row has only the day out of range, one past the final
    // day.
    const Case cases[] = {{30, 75, 100, 6, 15, 4}, {-1, -5, -1, 23, 55, 47}, {7, 0, 48, 7, 0, 0}};
    for (const Case& c : cases)
    {
        // Without this the first case's warning would satisfy the log check of the later ones.
        h.ClearLog();
        SetClock(c.hour, c.minute, c.day, 12.0f);
        wm->RefreshClock();
        EXPECT_EQ(wm->hour, c.wantHour);
        EXPECT_EQ(wm->minutes, c.wantMinute);
        EXPECT_EQ(wm->currentDay, c.wantDay);
        EXPECT_TRUE(h.LogContains("out of range"));
        EXPECT_EQ(temperature->text, std::to_string(wm->temperaturesArray[static_cast<std::size_t>(c.wantDay)]) + "°");
    }
    // A scene table shorter than the year reads 0 with one warning, never past its end.
    wm->temperaturesArray = {20, 21};
    wm->currentDay = 30;
    wm->GetTemperature();
    EXPECT_EQ(temperature->text, "0°");
    EXPECT_TRUE(h.LogContains("temperaturesArray has no entry for day 30"));
}

TEST_F(WeatherManagerTest, TicksFireOnTheirIntervalAndRegisterOnce)
{
    // One frame is one game minute here, so the step counts below read as minutes.
    SetClock(8, 0, 0, 3600.0f);
    h.Step(1);
    int twenty = 0, dup = 0;
    wm->RegisterTimeTick("feed", 20.0f, [&] { ++twenty; });
    h.Step(19);
    EXPECT_EQ(twenty, 0);
    h.Step(1);
    EXPECT_EQ(twenty, 1) << "on the 20th minute after registration";
    h.Step(10);
    wm->RegisterTimeTick("feed", 5.0f, [&] { ++dup; });
    EXPECT_TRUE(h.LogContains("Tick 'feed' já registrado."));
    // Minute 40 after the registration. Had the second one been accepted, its 5-minute interval
    // would have fired twice in these ten.
    h.Step(10);
    EXPECT_EQ(twenty, 2) << "the first tick keeps its count";
    EXPECT_EQ(dup, 0);

    // Removed and registered again: it counts from zero.
    h.Step(5);
    wm->UnregisterTimeTick("feed");
    // Removing a name that was never registered must do no harm to the others.
    wm->UnregisterTimeTick("never-registered");
    wm->RegisterTimeTick("feed", 20.0f, [&] { ++twenty; });
    // The old tick had counted 5 minutes when it was removed. If that count survived, the new one
    // would fire after 15 frames, inside these 19.
    h.Step(19);
    EXPECT_EQ(twenty, 2);
    h.Step(1);
    EXPECT_EQ(twenty, 3);
}

// Callbacks may register and remove ticks while the pass runs. The changes wait until it ends, so
// the set of ticks called in a minute is settled when its pass begins.
TEST_F(WeatherManagerTest, TickChangesInsideTheTickPassTakeEffectAfterIt)
{
    SetClock(8, 0, 0, 3600.0f);
    h.Step(1);
    int a = 0, b = 0, c = 0;
    // "a" removes itself and "b", and adds "c", all from inside its callback.
    wm->RegisterTimeTick("a", 1.0f,
                         [&]
                         {
                             ++a;
                             wm->UnregisterTimeTick("a");
                             wm->UnregisterTimeTick("b");
                             wm->RegisterTimeTick("c", 1.0f, [&] { ++c; });
                         });
    wm->RegisterTimeTick("b", 1.0f, [&] { ++b; });
    h.Step(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1) << "a removal inside the pass waits for the pass to end";
    EXPECT_EQ(c, 0) << "a tick added inside the pass first counts in the next minute";
    h.Step(3);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 3);
}

TEST_F(WeatherManagerTest, AdvanceToHourRunsFastThenRestoresTheSpeed)
{
    SetClock(10, 0, 0, 12.0f);
    h.Step(1);
    wm->AdvanceToHour(10);
    EXPECT_FLOAT_EQ(wm->timeMultiplier, 12.0f) << "the current hour ends at once";

    // Relative to the current hour: 10 + 2 aims at 12.
    wm->AvanceTime(2);
    EXPECT_FLOAT_EQ(wm->timeMultiplier, 3600.0f);
    h.Step(60);
    EXPECT_EQ(wm->hour, 11);
    EXPECT_FLOAT_EQ(wm->timeMultiplier, 3600.0f);
    // A second press while one runs takes over and still goes back to 12 at the end.
    wm->AvanceTime(1);
    // Sixty frames reach 12:00 and one more lets the run end. If the second press had saved the
    // speed in force, 3600, as the one to restore, the clock would stay fast here.
    h.Step(61);
    EXPECT_EQ(wm->hour, 12);
    EXPECT_EQ(wm->minutes, 0);
    EXPECT_FLOAT_EQ(wm->timeMultiplier, 12.0f);

    // A negative step counts back around the clock: 12 - 13 is 23:00.
    wm->AvanceTime(-13);
    // From 12:00 forward to 23:00 is 11 hours of 60 frames, plus the closing frame.
    h.Step(60 * 11 + 1);
    EXPECT_EQ(wm->hour, 23);
    EXPECT_FLOAT_EQ(wm->timeMultiplier, 12.0f);
}

TEST_F(WeatherManagerTest, AdvanceToHourBelowSixtyFramesASecondStopsOnTheHour)
{
    SetClock(10, 0, 0, 12.0f);
    h.Step(1, 1.0f / 30.0f);
    wm->AvanceTime(1);
    // An hour needs about 60 frames, so 200 only bounds the loop if the speed never comes back.
    // The exact comparison works because the saved multiplier is put back unchanged.
    for (int i = 0; i < 200 && wm->timeMultiplier != 12.0f; ++i)
        h.Step(1, 1.0f / 30.0f);
    ASSERT_FLOAT_EQ(wm->timeMultiplier, 12.0f);
    EXPECT_EQ(wm->hour, 11);
    EXPECT_EQ(wm->minutes, 0);
    // A second at 12 is 12 game seconds: no minute may pass, whatever the fast run brought in.
    h.Step(30, 1.0f / 30.0f);
    EXPECT_EQ(wm->hour, 11);
    EXPECT_EQ(wm->minutes, 0);
    // At 30 fps the fast run brings in 120 game seconds a frame. A leftover of 48 or more would
    // join the 12 of this last second and push the clock to 11:01.
    EXPECT_LT(wm->timeCounter, 60.0f);
}

// ---- Lighting -----------------------------------------------------------------------------------------------

TEST_F(WeatherManagerTest, CheckRainSetsIconIntensityAndPuddleDirection)
{
    struct Case
    {
        int day;
        const char* icon;
        bool grow;
    };
    // Days with rain 0, 0.1, 0.2, 0.3, 0.5, 0.7 and 1.0.
    const Case cases[] = {{0, "sun", false},   {27, "light", false}, {6, "light", false}, {7, "light", true},
                          {12, "light", true}, {17, "hard", true},   {36, "hard", true}};
    // The icon and the puddles switch at different strengths. Rain of 0.1 and 0.2 shows the light
    // icon while puddles still dry, they grow from 0.3 on, and the hard icon appears between 0.5
    // and 0.7.
    for (const Case& c : cases)
    {
        wm->currentDay = c.day;
        wm->CheckRain();
        EXPECT_EQ(icon->sprite, c.icon) << "day " << c.day;
        // The table stores tenths, so an entry of 3 means an intensity of 0.3.
        EXPECT_FLOAT_EQ(wm->rainIntensity, static_cast<float>(wm->rainIntensityArray[c.day]) / 10.0f);
        EXPECT_EQ(wm->increasePuddle, c.grow) << "day " << c.day;
        EXPECT_EQ(wm->decreasePuddle, !c.grow) << "day " << c.day;
    }
}

TEST_F(WeatherManagerTest, ApplyStartTimeAppliesEveryTemplateUpToTheHour)
{
    struct Case
    {
        int hour, minute;
        int settings;
        int missions, midnight, morning, night;
    };
    // Hours before 6 keep template 6, the night look. An event belongs to its own hour only: 00:30
    // runs midnight but 03:00 does not, and 19:05 runs night but 20:00 does not. Missions are
    // generated once for the listed starts from 07:00 on. The counts are exact, including the
    // seven for night at 19:05.
    const Case cases[] = {
        {3, 0, 6, 0, 0, 0, 0},  {0, 30, 6, 0, 1, 0, 0}, {6, 10, 0, 0, 0, 1, 0}, {7, 0, 1, 1, 0, 0, 0},
        {12, 0, 3, 1, 0, 0, 0}, {19, 5, 6, 1, 0, 0, 7}, {20, 0, 6, 1, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        calls.clear();
        SetClock(c.hour, c.minute, 0, 12.0f);
        wm->ApplyStartTime();
        EXPECT_EQ(wm->currentSettings, c.settings) << c.hour;
        EXPECT_EQ(Count("missions"), c.missions) << c.hour;
        EXPECT_EQ(Count("MidnightTrigger"), c.midnight) << c.hour;
        EXPECT_EQ(Count("MorningTrigger"), c.morning) << c.hour;
        EXPECT_EQ(Count("NightTrigger"), c.night) << c.hour;
        EXPECT_EQ(wm->hour, c.hour);
        EXPECT_EQ(wm->minutes, c.minute);

        // Day 0 is dry, so the sun variant applies. No frame is stepped in this test, so the
        // values must be in place as soon as ApplyStartTime returns.
        const WeatherManager::EnvironmentSettings& s = wm->environmentTemplates[c.settings].settingsSun;
        EXPECT_FLOAT_EQ(sun->intensity, s.sunIntensity) << c.hour;
        EXPECT_EQ(sun->color, s.sunColor);
        EXPECT_EQ(RenderSettings::ambientSkyColor, s.skyColor);
        EXPECT_EQ(RenderSettings::ambientEquatorColor, s.equatorColor);
        EXPECT_EQ(RenderSettings::fogColor, s.fogColor);
        EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, s.fogEndDistance);
        EXPECT_FLOAT_EQ(RenderSettings::skybox->GetFloat("_AtmosphereThickness"), s.atmosphere);
        EXPECT_EQ(wm->grassTerrainMaterial->GetColor("_GrassColor"), s.grassColor);
    }
}

TEST_F(WeatherManagerTest, ApplyStartTimeOnARainyDayUsesTheRainyVariantAndStartsTheRain)
{
    SetClock(12, 0, 36, 12.0f);
    wm->ApplyStartTime();
    // The rainy noon sun is 0.4 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(sun->intensity, SunOf(3, true));
    EXPECT_FLOAT_EQ(rain->intensity, 1.0f);
    EXPECT_EQ(icon->sprite, "hard");
}

TEST_F(WeatherManagerTest, FadeLengthFollowsTheMultiplier)
{
    // The length is 300 / multiplier seconds but at least 5: 12 gives 25 and 60 gives exactly 5,
    // while 3600 would give under 0.1 and is held at 5.
    const std::pair<float, float> cases[] = {{1.0f, 300.0f}, {12.0f, 25.0f}, {60.0f, 5.0f}, {3600.0f, 5.0f}};
    for (auto [multiplier, seconds] : cases)
    {
        wm->timeMultiplier = multiplier;
        EXPECT_FLOAT_EQ(wm->tiiim(), seconds) << multiplier;
    }
}

TEST_F(WeatherManagerTest, FadeMixesLinearlyThenSetsTheTargetExactly)
{
    SetClock(3, 0, 0, 60.0f); // dry day, 5 s fades
    wm->ApplyStartTime();     // template 6 in force
    // Gets Start out of the way, so that it cannot disturb the fade begun below.
    h.Step(1);
    const Color colorBefore = sun->color;
    wm->SetLerp(3);
    h.Step(149); // 150 frames of 1/60 s: half of the fade
    // The sun goes from 0.7 to 0.4, so halfway is 0.55. One frame moves it by 0.3 / 300 = 0.001,
    // which leaves the tolerance several frames wide.
    const float half = (SunOf(6) + SunOf(3)) * 0.5f;
    EXPECT_NEAR(sun->intensity, half, 0.01f);
    const auto& t3 = wm->environmentTemplates[3].settingsSun;
    const auto& t6 = wm->environmentTemplates[6].settingsSun;
    EXPECT_NEAR(RenderSettings::fogEndDistance, (t3.fogEndDistance + t6.fogEndDistance) * 0.5f, 1.0f);
    EXPECT_EQ(sun->color, colorBefore) << "the sun colour is not faded";

    // Goes well past the 300 frames of the fade. The exact comparisons that follow hold only if
    // the end sets the target itself rather than the last mixed value.
    h.Step(200);
    EXPECT_FLOAT_EQ(sun->intensity, t3.sunIntensity);
    EXPECT_EQ(RenderSettings::ambientSkyColor, t3.skyColor);
    EXPECT_EQ(RenderSettings::fogColor, t3.fogColor);
    EXPECT_FLOAT_EQ(RenderSettings::skybox->GetFloat("_AtmosphereThickness"), t3.atmosphere);
    // A fade hands the grass colour to the global shader value, while the ApplyStartTime test
    // reads it from the grass material.
    EXPECT_EQ(Shader::GetGlobalColor("_GrassColor"), t3.grassColor);
    EXPECT_EQ(sun->color, colorBefore);
}

TEST_F(WeatherManagerTest, FadeChoosesTheVariantFromTheRainAlreadyFalling)
{
    SetClock(6, 0, 36, 60.0f); // rain 1.0 today, but the rain effect is still off
    // The variant depends on the intensity of the rain effect, not on the day's table entry, so
    // this zero makes the first fade choose the dry side.
    rain->intensity = 0.0f;
    wm->SetLerp(1);
    h.Step(400);
    EXPECT_FLOAT_EQ(sun->intensity, SunOf(1, false)) << "first fade of a rainy day keeps the dry look";
    EXPECT_FLOAT_EQ(rain->intensity, 1.0f) << "while the rain fades in";
    wm->SetLerp(2);
    h.Step(400);
    // The first fade has left the rain at 1.0, so this one ends at the rainy value, (0.1 + 0.2) *
    // 0.5 = 0.15.
    EXPECT_FLOAT_EQ(sun->intensity, SunOf(2, true));
}

TEST_F(WeatherManagerTest, PuddlesStepOncePerSecondAndEaseTheTerrain)
{
    SetClock(12, 0, 7, 12.0f); // rain 0.3: puddles grow
    wm->CheckRain();
    h.Step(600); // 10 s at 60 fps
    // One step a second; the step boundary may fall either side of the last frame.
    EXPECT_NEAR(wm->puddle, 10.0f * (10.0f / 60.0f), 10.0f / 60.0f + 0.01f);
    EXPECT_GT(wm->puddle, 1.4f);
    float intensity = wm->_terrainMaterial->GetFloat("_PuddleIntensity");
    EXPECT_GT(intensity, 0.0f);
    // The terrain eases towards a quarter of the puddle level, so it has to lag behind while the
    // level rises.
    EXPECT_LT(intensity, wm->puddle * 0.25f);

    wm->puddle = 4.0f;
    wm->currentDay = 6; // rain 0.2: they dry
    wm->CheckRain();
    h.Step(600);
    // Drying is slower than filling: 4 / 60 a second against 10 / 60, so ten seconds take 4.0 down
    // to about 3.33.
    EXPECT_NEAR(wm->puddle, 4.0f - 10.0f * (4.0f / 60.0f), 4.0f / 60.0f + 0.01f);
    // The remaining 3.33 needs about 50 seconds to dry. Running 100 shows that the level stops at
    // zero instead of going negative.
    for (int i = 0; i < 100; ++i)
        h.Step(60);
    EXPECT_FLOAT_EQ(wm->puddle, 0.0f);
}

TEST_F(WeatherManagerTest, ASceneWithoutTemplatesRunsWithOneWarning)
{
    wm->environmentTemplates.clear();
    GameObject* cloudObj = GameObject::Create("Clouds");
    // With a cloud layer present, the code that handles clouds also runs without a template to
    // read.
    wm->_clouds = cloudObj->AddComponent<MeshRenderer>();
    SetClock(5, 0, 0, 3600.0f);
    wm->ApplyStartTime();
    h.Step(180); // through the 06:00 and 07:00 fades
    EXPECT_EQ(wm->hour, 8);
    int warnings = 0;
    for (const auto& e : h.log())
        warnings += e.text.find("no day-part template") != std::string::npos;
    // The start and both fades each find no template, yet the warning may appear only once.
    EXPECT_EQ(warnings, 1);
}

TEST_F(WeatherManagerTest, InstanceReadsNullOnceItsObjectIsDestroyed)
{
    EXPECT_EQ(WeatherManager::Instance.get(), wm);
    Destroy(wm->gameObject());
    // Destruction takes effect during the step; from then on wm points to a dead object and only
    // Instance may be asked.
    h.Step(1);
    EXPECT_EQ(WeatherManager::Instance.get(), nullptr);
}
} // namespace
