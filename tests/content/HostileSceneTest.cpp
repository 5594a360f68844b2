// Scene files with values of the wrong kind or nesting no scene needs: the load names the file, skips the
// bad part and goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "tests/support/TestComponents.h"

namespace fs = std::filesystem;
using namespace engine;

namespace
{
// Gives each test a content folder of its own. The index lists three scenes, but a test writes
// just the scene files it needs, and must do so before it loads them.
class HostileSceneTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        testsupport::RegisterTestTypes();
        dir_ = fs::temp_directory_path() / ("lavoura-hostile-" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "scenes");
        Write("scenes/index.json", R"({"scenes": [{"name": "Hostile", "file": "scenes/hostile.json"},
            {"name": "Deep", "file": "scenes/deep.json"}, {"name": "Tall", "file": "scenes/tall.json"}]})");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The stream is a temporary, so the file is closed and complete when the statement ends. The
    // folder must exist already.
    void Write(const std::string& rel, const std::string& text) const { std::ofstream(dir_ / rel) << text; }
    engine::testing::HarnessOptions Options() const
    {
        engine::testing::HarnessOptions o;
        o.contentDir = dir_.string();
        return o;
    }

    /// An object tree `levels` deep through "children".
    static std::string Tower(int levels)
    {
        // Opens all levels first, then closes them: two levels give L0 with L1 inside it and an
        // empty list in that. Every level adds an object and an array to the JSON nesting.
        std::string s;
        for (int i = 0; i < levels; ++i)
            s += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
        for (int i = 0; i < levels; ++i)
            s += "]}";
        return s;
    }

    fs::path dir_;
};
} // namespace

TEST_F(HostileSceneTest, ValuesOfTheWrongKindAreNamedAndSkipped)
{
    // Some numbers are valid JSON but do not fit: 1099511627776 is 2^40, too large for 32 bits,
    // and 1e39 and 1e300 are finite doubles above the largest float, about 3.4e38. The object
    // After comes last, so it exists only if the load got past all the bad entries.
    Write("scenes/hostile.json", R"({"objects": [
        {"name": 5, "components": [{"type": "Recorder", "fields": {"label": "nameless"}}]},
        {"name": "Target", "layer": 1099511627776, "components": [{"type": "Recorder"}]},
        {"name": "Holder", "overrides": [3, {"type": 5}, {"type": "NoSuch"}],
         "components": [{"type": "AllFields", "fields": {
            "f": "nan", "v3": [1e39, 0, 0], "i": "inf",
            "onFire": [{"target": "Target", "method": "Mark", "component": 5, "arg": 1e300},
                       {"target": ["Target"], "method": "Mark"},
                       {"target": "Target", "method": "MarkInt", "arg": 1099511627776}]}}]},
        {"name": "After"}]})");
    engine::testing::Harness h(Options());
    ASSERT_NE(h.LoadScene("Hostile"), nullptr);
    EXPECT_NE(GameObject::Find("After"), nullptr); // the load went on to the end
    // The object whose name was 5 is kept under a default name.
    EXPECT_NE(GameObject::Find("GameObject"), nullptr);
    for (const char* line : {"scenes/hostile.json: object 'GameObject': the name must be text, got 5",
                             "scenes/hostile.json: object 'Target': bad layer 1099511627776",
                             "object 'Holder': an override needs a \"type\"", "Holder#AllFields.f: expected a finite",
                             "Holder#AllFields.v3: expected finite numbers", "Holder#AllFields.i: expected a whole",
                             "the component must be text, got 5", "expected a number a float holds, got 1e+300",
                             "expected a path to an object"})
        EXPECT_TRUE(h.LogContains(line)) << line;
    auto* f = GameObject::Find("Holder")->GetComponent<testsupport::AllFields>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->f, 0.0f);
    EXPECT_EQ(f->v3, Vector3(0, 0, 0));
    // 2^40 cut to 32 bits would also be 0, so it is the log line above that shows the refusal.
    EXPECT_EQ(GameObject::Find("Target")->layer, 0);
}

TEST_F(HostileSceneTest, NestingNoSceneNeedsIsRefusedAtParseAndTheFileNamed)
{
    Write("scenes/deep.json", "{\"objects\": [" + std::string(100000, '[') + std::string(100000, ']') + "]}");
    // 40 levels nest 80 deep, plus the outer object and list: 82 in all, against more than 100000
    // in the other file.
    Write("scenes/tall.json", "{\"objects\": [" + Tower(40) + "]}");
    engine::testing::Harness h(Options());
    h.LoadScene("Deep");
    EXPECT_TRUE(h.LogContains((dir_ / "scenes/deep.json").string()));
    EXPECT_TRUE(h.LogContains("nested deeper than"));
    // A deep but sane tree still loads whole.
    ASSERT_NE(h.LoadScene("Tall"), nullptr);
    // L39 is the innermost object, so nothing was cut off.
    EXPECT_NE(GameObject::Find("L39"), nullptr);
}
