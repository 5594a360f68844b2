/*
 * Checks the PlayerPrefs key and value store against its file, prefs.json in the data folder.
 * Values live in memory until Save, a change of data folder or the runtime's shutdown writes them.
 * Reset drops the memory, so the next read comes from the file, and the tests call it before
 * checking what was really stored. Getters return the given default when a key is absent or holds
 * another kind.
 */
#include "engine/storage/PlayerPrefs.h"

#include "StorageFixture.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/Paths.h"
#include "engine/storage/StorageModule.h"

using engine::PlayerPrefs;
namespace fs = std::filesystem;

using PlayerPrefsTest = StorageFixture;

TEST_F(PlayerPrefsTest, ValuesSurviveASaveAndAFreshRead)
{
    PlayerPrefs::SetInt("Quality", 2);
    PlayerPrefs::SetFloat("Sensitivity", 0.1f);
    PlayerPrefs::SetFloat("Scale", 1.0f);
    PlayerPrefs::SetString("CURRENT_MAP_NAME", "Duver Odov");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reset();

    EXPECT_EQ(PlayerPrefs::GetInt("Quality"), 2);
    EXPECT_EQ(PlayerPrefs::GetFloat("Sensitivity"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetFloat("Scale"), 1.0f); // a whole float stays a float
    // Scale was stored as the float 1.0, so reading it as an int gives the default -1 and not 1.
    EXPECT_EQ(PlayerPrefs::GetInt("Scale", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("CURRENT_MAP_NAME"), "Duver Odov");
}

TEST_F(PlayerPrefsTest, AbsentOrOtherKindReadsAsTheDefault)
{
    PlayerPrefs::SetInt("i", 5);
    PlayerPrefs::SetString("s", "7");
    EXPECT_EQ(PlayerPrefs::GetString("MapName", "Duver Odov"), "Duver Odov");
    EXPECT_EQ(PlayerPrefs::GetInt("nada"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("nada", 2.5f), 2.5f);
    // Not even an int is widened to a float: the stored 5 is ignored and 1.5 comes back.
    EXPECT_EQ(PlayerPrefs::GetFloat("i", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("s", 3), 3);
}

TEST_F(PlayerPrefsTest, HandEditedFileIsReadStrictly)
{
    // The file is written before the first access to the store, which then reads it. The value of
    // "big" is above 2147483647, the largest 32-bit int, so it reads as the default and is neither
    // cut nor wrapped.
    WriteText(Data("prefs.json"), R"({"big": 99999999999, "f": 2.5, "i": 4, "t": true})");
    EXPECT_EQ(PlayerPrefs::GetInt("big", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("i"), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("t", 8), 8);
    // HasKey looks only at presence, so a key whose value GetInt turns down still counts.
    EXPECT_TRUE(PlayerPrefs::HasKey("t"));
}

TEST_F(PlayerPrefsTest, DeletesAreSavedToo)
{
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reset();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reset();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(PlayerPrefsTest, ResetDropsUnsavedChanges)
{
    PlayerPrefs::SetInt("a", 1);
    // Reset must not save on its way: the key is gone and no file has appeared.
    PlayerPrefs::Reset();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(fs::exists(Data("prefs.json")));
}

TEST_F(PlayerPrefsTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty)
{
    WriteText(Data("prefs.json"), "{\"Quality\": ");
    // This first read finds the damage, moves the file aside and logs the error; the caller just
    // sees the default.
    EXPECT_EQ(PlayerPrefs::GetInt("Quality", 1), 1);
    EXPECT_TRUE(fs::exists(Data("prefs.json.corrupt")));
    EXPECT_TRUE(Logged(engine::LogKind::Error, "prefs.json"));
    PlayerPrefs::SetInt("Quality", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reset();
    EXPECT_EQ(PlayerPrefs::GetInt("Quality"), 3);
}

TEST_F(PlayerPrefsTest, EachDataFolderHasItsOwnStore)
{
    PlayerPrefs::SetString("k", "first");
    engine::Paths::SetDataDir((dataDir_ / "other").string());
    EXPECT_FALSE(PlayerPrefs::HasKey("k")); // the first folder's unsaved value went to its own file
    PlayerPrefs::SetString("k", "second");
    engine::Paths::SetDataDir(dataDir_.string());
    // Coming back reads the first folder's file, though Save was never called here.
    EXPECT_EQ(PlayerPrefs::GetString("k"), "first");
    engine::Paths::SetDataDir((dataDir_ / "other").string());
    EXPECT_EQ(PlayerPrefs::GetString("k"), "second");
}

TEST_F(PlayerPrefsTest, RuntimeShutdownSavesChangedPreferences)
{
    {
        // The inner scope ends the runtime's life before the check. The Reset after it makes the
        // value come from the file and not from memory.
        engine::Runtime runtime;
        engine::InstallStorageModule(runtime, true);
        PlayerPrefs::SetString("CURRENT_MAP_NAME", "Duver Odov");
    }
    PlayerPrefs::Reset();
    EXPECT_EQ(PlayerPrefs::GetString("CURRENT_MAP_NAME"), "Duver Odov");
}
