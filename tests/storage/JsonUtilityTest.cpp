/*
 * Checks that a record with a Reflect method survives the trip to JSON text and back through
 * JsonUtility. The cases run from a full round trip, through a partial overwrite of a live record,
 * to text that cannot fill a record, where a warning is logged and the fields keep what they held.
 */
#include "engine/storage/JsonUtility.h"

#include "StorageFixture.h"

using engine::JsonUtility;
using engine::TypeInfo;

namespace
{
struct Weather
{
    int hour = 7;
    int minutes = 0;
    float timeMultiplier = 60.0f;
    std::vector<float> rain;

    static void Reflect(TypeInfo<Weather>& t)
    {
        t.Field("hour", &Weather::hour)
            .Field("minutes", &Weather::minutes)
            .Field("timeMultiplier", &Weather::timeMultiplier)
            .Field("rain", &Weather::rain);
    }
};

using JsonUtilityTest = StorageFixture;
} // namespace

TEST_F(JsonUtilityTest, RecordsRoundTripThroughText)
{
    Weather w;
    w.hour = 5;
    w.minutes = 7;
    w.timeMultiplier = 0.1f;
    // 1/3 has no exact short decimal form, so the exact comparison below fails if too few digits
    // are written.
    w.rain = {0.0f, 0.25f, 1.0f / 3.0f};
    const std::string text = JsonUtility::ToJson(w);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_NE(JsonUtility::ToJson(w, true).find('\n'), std::string::npos);

    Weather back = JsonUtility::FromJson<Weather>(text);
    EXPECT_EQ(back.hour, 5);
    EXPECT_EQ(back.minutes, 7);
    EXPECT_EQ(back.timeMultiplier, 0.1f);
    EXPECT_EQ(back.rain, w.rain);
}

TEST_F(JsonUtilityTest, OverwriteTouchesOnlyTheFieldsGiven)
{
    Weather w;
    w.hour = 22;
    w.rain = {1.0f};
    JsonUtility::FromJsonOverwrite(R"({"minutes": 30})", w);
    EXPECT_EQ(w.hour, 22);
    EXPECT_EQ(w.minutes, 30);
    EXPECT_EQ(w.rain, std::vector<float>{1.0f});
}

TEST_F(JsonUtilityTest, BadTextLogsAndLeavesDefaults)
{
    // The text stops after a complete pair, yet hour stays 7 and not 3: broken text fills no
    // fields at all.
    Weather w = JsonUtility::FromJson<Weather>("{\"hour\": 3,");
    EXPECT_EQ(w.hour, 7);
    EXPECT_TRUE(Logged(engine::LogKind::Warning, "Not valid JSON"));

    Weather kept;
    kept.hour = 9;
    JsonUtility::FromJsonOverwrite("[1, 2]", kept);
    EXPECT_EQ(kept.hour, 9);
    EXPECT_TRUE(Logged(engine::LogKind::Warning, "expected a record"));
}
