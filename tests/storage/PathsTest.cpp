/*
 * Checks where Paths puts the data and cache folders and which file and map names it accepts. Each
 * test starts with no data folder set and the related environment variables cleared, with HOME
 * pointing into the test's own folder, so that the real home is not touched. The tests then add
 * variables or call SetDataDir to show which source wins. The rest set the data folder directly
 * and check how names are cleaned or refused.
 */
#include "engine/storage/Paths.h"

#include <cstdlib>
#include <map>

#include "StorageFixture.h"

using engine::Paths;
namespace fs = std::filesystem;

namespace
{
/// Sets environment variables for one test and puts the old values back.
class PathsTest : public StorageFixture
{
  protected:
    void SetUp() override
    {
        // The base goes first because it makes dataDir_, which HOME is built from below. It also
        // selects that folder as the data folder, so the next line clears the choice and lets the
        // environment decide.
        StorageFixture::SetUp();
        Paths::SetDataDir("");
        for (const char* name : {"LAVOURA_DATA_DIR", "XDG_DATA_HOME", "XDG_CACHE_HOME", "HOME"})
        {
            const char* v = std::getenv(name);
            // The value is copied because the pointer from getenv may not outlive the unsetenv. An
            // empty optional means the variable was unset, which differs from set but empty.
            saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
            ::unsetenv(name);
        }
        ::setenv("HOME", (dataDir_ / "home").c_str(), 1);
    }
    void TearDown() override
    {
        for (const auto& [name, value] : saved_)
        {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        StorageFixture::TearDown();
    }

    std::map<std::string, std::optional<std::string>> saved_;
};
} // namespace

TEST_F(PathsTest, FoldersFollowXdgThenHome)
{
    EXPECT_EQ(Paths::persistentDataPath(), (dataDir_ / "home/.local/share/lavoura").string());
    EXPECT_EQ(Paths::temporaryCachePath(), (dataDir_ / "home/.cache/lavoura").string());
    // Asking for the path has already made the folder, parents included.
    EXPECT_TRUE(fs::is_directory(dataDir_ / "home/.local/share/lavoura"));

    ::setenv("XDG_DATA_HOME", (dataDir_ / "xdg-data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (dataDir_ / "xdg-cache").c_str(), 1);
    EXPECT_EQ(Paths::persistentDataPath(), (dataDir_ / "xdg-data/lavoura").string());
    EXPECT_EQ(Paths::temporaryCachePath(), (dataDir_ / "xdg-cache/lavoura").string());

    // Relative XDG values are invalid and ignored.
    ::setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(Paths::persistentDataPath(), (dataDir_ / "home/.local/share/lavoura").string());
}

TEST_F(PathsTest, DataDirVariableMovesBothAndTheOptionWins)
{
    ::setenv("XDG_DATA_HOME", (dataDir_ / "xdg-data").c_str(), 1);
    ::setenv("LAVOURA_DATA_DIR", (dataDir_ / "portable/").c_str(), 1);
    // The trailing slash of "portable/" is gone from the result.
    EXPECT_EQ(Paths::persistentDataPath(), (dataDir_ / "portable").string());
    EXPECT_EQ(Paths::temporaryCachePath(), (dataDir_ / "portable/cache").string());
    EXPECT_TRUE(fs::is_directory(dataDir_ / "portable/cache"));

    Paths::SetDataDir((dataDir_ / "option").string());
    EXPECT_EQ(Paths::persistentDataPath(), (dataDir_ / "option").string());
    EXPECT_EQ(Paths::temporaryCachePath(), (dataDir_ / "option/cache").string());
    // An empty string withdraws the option, and the variable, still set, takes effect again.
    Paths::SetDataDir("");
    EXPECT_EQ(Paths::persistentDataPath(), (dataDir_ / "portable").string());
}

TEST_F(PathsTest, MapFolderIsMadeAndEndsInASlash)
{
    Paths::SetDataDir(dataDir_.string());
    EXPECT_EQ(Paths::MapFolder("Duver Odov"), (dataDir_ / "Duver Odov/").string());
    EXPECT_TRUE(fs::is_directory(dataDir_ / "Duver Odov"));
}

TEST_F(PathsTest, MapNamesCannotLeaveTheDataFolder)
{
    Paths::SetDataDir(dataDir_.string());
    // The slash becomes an underscore, so "../fora" turns into the single folder name ".._fora". A
    // name that is empty or just ".." becomes "_".
    EXPECT_EQ(Paths::MapFolder("../fora"), (dataDir_ / ".._fora/").string());
    EXPECT_EQ(Paths::MapFolder(".."), (dataDir_ / "_/").string());
    EXPECT_EQ(Paths::MapFolder(""), (dataDir_ / "_/").string());
    EXPECT_TRUE(Logged(engine::LogKind::Warning, "../fora"));
}

TEST_F(PathsTest, ResolveKeepsFilesInsideTheDataFolder)
{
    Paths::SetDataDir(dataDir_.string());
    struct Case
    {
        std::string file;
        std::optional<fs::path> expected;
    };
    // Names are judged after "." and ".." are folded: "Mapa/./b/../a.qxv" becomes Mapa/a.qxv,
    // while "a/../../x" climbs one level too far. The data folder itself is refused too, since it
    // is not a file inside.
    const Case cases[] = {
        {"a.qxv", dataDir_ / "a.qxv"},
        {"Mapa/./b/../a.qxv", dataDir_ / "Mapa/a.qxv"},
        {(dataDir_ / "Mapa/a.qxv").string(), dataDir_ / "Mapa/a.qxv"},
        {"../x", std::nullopt},
        {"a/../../x", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {dataDir_.string() + "2/x", std::nullopt}, // a sibling whose name starts the same
        {dataDir_.string(), std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Paths::ResolveDataFile(c.file), c.expected) << c.file;
}
