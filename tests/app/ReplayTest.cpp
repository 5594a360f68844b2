// Whole sessions of the game, recorded and replayed in-process.
#include "app/GameApp.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace
{
// Names both the map to start and the folder its save lands in, so SaveOf depends on the two being
// the same.
constexpr const char* kMap = "Duver Odov";

// A file that cannot be opened reads as an empty string. Two missing saves would therefore compare
// equal, which is why the tests also check that a save exists or is not empty.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ReplayTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The process id and test name keep test processes running side by side out of each
        // other's folders.
        dir_ = fs::temp_directory_path() / ("lavoura-replay-test-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    /// A headless run into its own fresh data folder.
    GameOptions Run(const std::string& name) const
    {
        GameOptions o;
        o.headless = true;
        o.dataDir = (dir_ / name).string();
        return o;
    }
    fs::path SaveOf(const std::string& name) const { return dir_ / name / kMap / "GameData.qxv"; }

    fs::path dir_;
};

// Scales by 10000 and back, so 1.23456 becomes 1.2346.
double Rounded(double v) { return std::round(v * 1e4) / 1e4; }

nlohmann::json RoundedVector(const nlohmann::json& v)
{
    nlohmann::json out = nlohmann::json::array();
    for (const nlohmann::json& x : v)
        out.push_back(Rounded(x.get<double>()));
    return out;
}

/// What a session leaves that the player would notice: where the farmer and every saved item stand, their
/// identities and the clock. Positions are rounded to a tenth of a millimetre.
nlohmann::json EndState(const fs::path& save)
{
    // Passing false makes a parse error return a discarded value instead of throwing. Callers then
    // get a null state to test for.
    nlohmann::json doc = nlohmann::json::parse(ReadBytes(save), nullptr, false);
    if (doc.is_discarded() || !doc.contains("GameData"))
        return nullptr;
    const nlohmann::json& g = doc["GameData"];
    nlohmann::json state;
    // g is const, so indexing cannot create a missing key: playerData and weatherStats must be in
    // the save. The item lists below may be absent and then count as empty.
    state["player"] = {{"position", RoundedVector(g["playerData"]["position"])},
                       {"rotation", RoundedVector(g["playerData"]["rotation"])}};
    for (const char* list : {"vehiclesLoad", "traillersLoad", "foodsLoad", "seedsLoad"})
    {
        nlohmann::json items = nlohmann::json::array();
        for (const nlohmann::json& item : g.value(list, nlohmann::json::array()))
        {
            // Saved items spell this key in two ways; the capitalised one wins, and an item with
            // neither gets null.
            const nlohmann::json guid = item.contains("Guid") ? item["Guid"] : item.value("guid", nlohmann::json());
            items.push_back({{"prefabName", item.value("prefabName", nlohmann::json())},
                             {"guid", guid},
                             {"position", RoundedVector(item["position"])}});
        }
        state[list] = items;
    }
    state["weatherStats"] = g["weatherStats"];
    return state;
}
} // namespace

TEST_F(ReplayTest, SessionRecordedAtAnUnevenFrameRateReplaysToTheSameSave)
{
    const fs::path session = dir_ / "session.jsonl";
    GameOptions record = Run("recorded");
    record.map = kMap;
    record.frames = 240;
    // A machine under load: frames of 7 to 50 ms in no regular order.
    const std::array<float, 7> times{1.0f / 60, 1.0f / 24, 1.0f / 144, 0.05f, 1.0f / 60, 1.0f / 33, 0.031f};
    // 5 and 7 share no factor, so seven frames in a row use all seven times, in the index order 0,
    // 5, 3, 1, 6, 4, 2. The array is captured by reference and must outlive the run.
    record.frameClock = [&times](long frame) { return times[static_cast<std::size_t>(frame * 5 % 7)]; };
    record.record = session.string();
    ASSERT_EQ(GameApp::Run(record), 0);
    ASSERT_TRUE(fs::exists(SaveOf("recorded")));

    std::ifstream in(session);
    std::string header;
    std::getline(in, header);
    const nlohmann::json first = nlohmann::json::parse(header, nullptr, false);
    ASSERT_TRUE(first.contains("session")) << header;
    EXPECT_EQ(first["session"]["map"], kMap);
    EXPECT_TRUE(first["session"]["seed"].is_number_unsigned()) << "a recording without --seed still keeps one";
    EXPECT_EQ(first["session"]["frameTime"], "recorded");

    for (const char* name : {"first", "second"})
    {
        SCOPED_TRACE(name);
        // Map, frame count, seed and clock are left unset on purpose of the check: the replay is
        // given just the session file and a fresh data folder.
        GameOptions replay = Run(name);
        replay.replay = session.string();
        ASSERT_EQ(GameApp::Run(replay), 0);
        // Compares whole files byte for byte, without the rounding that EndState applies, so even
        // the smallest drift in a position fails.
        EXPECT_EQ(ReadBytes(SaveOf(name)), ReadBytes(SaveOf("recorded")));
    }
}

TEST_F(ReplayTest, SameSeedGivesTheSameGuidsAndAnotherSeedOthers)
{
    auto guids = [this](const std::string& name, std::uint32_t seed)
    {
        GameOptions o = Run(name);
        o.map = kMap;
        o.frames = 60;
        o.seed = seed;
        // EXPECT is needed here because a fatal ASSERT returns without a value, which a lambda
        // returning json cannot do.
        EXPECT_EQ(GameApp::Run(o), 0);
        nlohmann::json state = EndState(SaveOf(name));
        nlohmann::json ids = nlohmann::json::array();
        // If the save was unreadable, state is null, the loops find nothing and the list stays
        // empty.
        for (const char* list : {"vehiclesLoad", "traillersLoad", "foodsLoad"})
            for (const nlohmann::json& item : state[list])
                ids.push_back(item["guid"]);
        return ids;
    };
    const nlohmann::json a = guids("a", 7), b = guids("b", 7), c = guids("c", 8);
    // Without this check, two empty lists would pass as equal guids.
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a[0].is_string());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

// The stored session (uneven frame times, the farmer walking and looking about) ends where it always has.
// A change that moves the end on purpose (new map content, a new rule) stores the new end with
// LAVOURA_UPDATE_FIXTURES=1 and shows it in the change.
TEST_F(ReplayTest, StoredSessionOfTheDefaultMapEndsInItsStoredState)
{
    const fs::path fixtures = fs::path(LAVOURA_SOURCE_DIR) / "tests/fixtures/app";
    const fs::path session = fixtures / "duver_odov_session.jsonl";
    const fs::path expected = fixtures / "duver_odov_session.end.json";

    std::string saves[2];
    // Two runs are compared with each other before either meets the stored end, which tells a
    // replay that is not repeatable from one that merely ends somewhere new.
    for (int run = 0; run < 2; ++run)
    {
        GameOptions replay = Run("run" + std::to_string(run));
        replay.replay = session.string();
        ASSERT_EQ(GameApp::Run(replay), 0);
        saves[run] = ReadBytes(SaveOf("run" + std::to_string(run)));
    }
    ASSERT_FALSE(saves[0].empty());
    EXPECT_EQ(saves[0], saves[1]) << "two replays of one session wrote different saves";

    const nlohmann::json state = EndState(SaveOf("run0"));
    ASSERT_FALSE(state.is_null());
    // The new end is written before the file is read back, so an updating run compares against
    // what it just stored. The variable only has to be set; its value is not looked at.
    if (std::getenv("LAVOURA_UPDATE_FIXTURES"))
        std::ofstream(expected) << state.dump(1) << '\n';
    const nlohmann::json want = nlohmann::json::parse(ReadBytes(expected), nullptr, false);
    // A missing or broken fixture parses as discarded and stops the test here.
    ASSERT_FALSE(want.is_discarded()) << expected;
    EXPECT_EQ(state, want) << "the session ended elsewhere; if that is meant, store the new end with "
                              "LAVOURA_UPDATE_FIXTURES=1. It ended at "
                           << state.dump(1);
}
