// Files as an attacker, a crash or a second game leave them: damaged documents, deep nesting, leftovers of
// cut writes, crowded quarantine names, two writers and a data folder held by another game.
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

#include "StorageFixture.h"
#include "engine/reflect/JsonText.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/JsonFile.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveFile.h"

namespace fs = std::filesystem;
using engine::DataFolderLock;
using engine::Json;
using engine::JsonFile;
using engine::JsonText;
using engine::SaveFile;

namespace
{
// Builds text with exactly depth levels, as in [[[]]] for 3. Left at their defaults, the brackets
// form a valid document, so depth is the one reason to refuse it.
std::string Nested(int depth, char open = '[', char close = ']')
{
    return std::string(static_cast<std::size_t>(depth), open) + std::string(static_cast<std::size_t>(depth), close);
}

/// {"a":{"a":...{}...}} with depth objects.
std::string NestedObjects(int depth)
{
    // The innermost {} is itself a level, hence depth - 1 wrappers: a depth of 3 gives
    // {"a":{"a":{}}}. Depth must be at least 1, as a negative count turns into a huge size for the
    // closing string.
    std::string s;
    for (int i = 0; i < depth - 1; ++i)
        s += "{\"a\":";
    s += "{}";
    s += std::string(static_cast<std::size_t>(depth - 1), '}');
    return s;
}

class BadFilesTest : public StorageFixture
{
  protected:
    void TearDown() override
    {
        // The lock is held through static calls and outlives the fixture object, so it is released
        // here, or the next test would begin with this test's folder held. It goes before the base
        // class teardown.
        DataFolderLock::Release();
        StorageFixture::TearDown();
    }
};
} // namespace

TEST_F(BadFilesTest, ParseRefusesNestingBeyondTheLimitAndTextThatIsNotOneValue)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool comments;
        bool ok;
        const char* reason; // part of the error when refused
    };
    // The limit itself must pass and one more level must fail, for lists and objects alike. The
    // hundred thousand levels check that depth is refused by a count and not by running out of
    // stack, and the unclosed row that this happens before the missing brackets are noticed.
    const Case cases[] = {
        {"lists at the limit", Nested(JsonText::kMaxDepth), false, true, ""},
        {"lists one past the limit", Nested(JsonText::kMaxDepth + 1), false, false, "nested deeper"},
        {"objects one past the limit", NestedObjects(JsonText::kMaxDepth + 1), false, false, "nested deeper"},
        {"a hundred thousand levels", Nested(100000), false, false, "nested deeper"},
        {"unclosed a hundred thousand levels", std::string(100000, '['), false, false, "nested deeper"},
        {"cut short", "{\"a\": [1, 2", false, false, "parse error"},
        {"two values", "{} {}", false, false, "parse error"},
        {"empty", "", false, false, "parse error"},
        {"a comment where none is allowed", "// note\n{}", false, false, "parse error"},
        {"a comment in a content file", "// note\n{\"a\": 1}", true, true, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts as a number, so finding null after a refusal proves that Parse cleared the output
        // rather than leaving it alone.
        Json out = 7;
        std::string error;
        EXPECT_EQ(JsonText::Parse(c.text, out, error, c.comments), c.ok);
        if (c.ok)
            EXPECT_FALSE(out.is_null());
        else
        {
            EXPECT_TRUE(out.is_null());
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
}

TEST_F(BadFilesTest, DamagedDocumentsAreNamedMovedAsideAndReadAsAbsent)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The list and the number are valid JSON but not an object, so they fail with a different
    // reason from the damaged ones. The last row passes its length because it begins with a zero
    // byte, which would otherwise end the string at once.
    const Case cases[] = {
        {"cut short by a crash", "{\"GameData\": {\"money\": 12", "parse error"},
        {"empty", "", "parse error"},
        {"a list", "[1, 2]", "not a JSON object"},
        {"a number", "5", "not a JSON object"},
        {"nested too deep", "{\"k\": " + Nested(100000) + "}", "nested deeper"},
        {"binary junk", std::string("\x00\xff\xfe{", 4), "parse error"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        log_.clear();
        const fs::path file = Data("Mapa/GameData.qxv");
        // Removes the quarantined copy of the previous row too. Otherwise the next one would get a
        // numbered name, and the check of the .corrupt file would read old bytes.
        fs::remove_all(Data("Mapa"));
        WriteText(file, c.bytes);
        Json out;
        EXPECT_EQ(SaveFile::ReadKey("Mapa/GameData.qxv", "GameData", out), JsonFile::Status::Absent);
        EXPECT_TRUE(Logged(engine::LogKind::Error, file.string()));
        EXPECT_TRUE(Logged(engine::LogKind::Error, c.reason));
        // The moved file keeps its bytes exactly, so whatever can be recovered from it is still
        // there.
        EXPECT_EQ(ReadText(Data("Mapa/GameData.qxv.corrupt")), c.bytes);
        EXPECT_FALSE(fs::exists(file));
    }
}

TEST_F(BadFilesTest, UnreadableFilesReadAsUnreadableAndAreNeverWrittenOver)
{
    // A folder in its place works as any user; no read permission only where the user is not the superuser.
    fs::create_directories(Data("a.qxv/inside"));
    WriteText(Data("b.qxv"), "{\"k\": 1}");
    fs::permissions(Data("b.qxv"), fs::perms::none);
    std::vector<std::string> files{"a.qxv"};
    if (::access(Data("b.qxv").c_str(), R_OK) != 0)
        files.push_back("b.qxv");
    for (const std::string& f : files)
    {
        SCOPED_TRACE(f);
        Json out;
        EXPECT_EQ(SaveFile::ReadKey(f, "k", out), JsonFile::Status::Unreadable);
        // A file that cannot be read may still hold good data, so the save is refused instead of
        // replacing it with a document that has only the new key.
        EXPECT_FALSE(SaveFile::Save(f, "k", 2));
        EXPECT_TRUE(Logged(engine::LogKind::Error, Data(f).string()));
        // Unlike a damaged file, an unreadable one is not moved aside.
        EXPECT_FALSE(fs::exists(Data(f + ".corrupt")));
    }
    // Permissions must come back before the next line, as an ordinary user could not read the file
    // to compare it.
    fs::permissions(Data("b.qxv"), fs::perms::owner_all);
    EXPECT_EQ(ReadText(Data("b.qxv")), "{\"k\": 1}");
    EXPECT_TRUE(fs::exists(Data("a.qxv/inside")));
}

TEST_F(BadFilesTest, QuarantineNamesAreNeverReusedHoweverManyThereAre)
{
    const fs::path file = Data("GameData.qxv");
    // The first name has no number and the second ends in 2, so the loop below fills every name up
    // to 999.
    WriteText(Data("GameData.qxv.corrupt"), "old 1");
    for (int n = 2; n <= 999; ++n)
        WriteText(Data("GameData.qxv.corrupt" + std::to_string(n)), "old " + std::to_string(n));
    WriteText(file, "broken");
    Json out;
    EXPECT_EQ(JsonFile::Read(file, out), JsonFile::Status::Absent);
    EXPECT_EQ(ReadText(Data("GameData.qxv.corrupt999")), "old 999");
    // The search for a free name goes on past 999 instead of stopping or replacing an older copy.
    EXPECT_EQ(ReadText(Data("GameData.qxv.corrupt1000")), "broken");

    // A copy takes the next free name too, and leaves the file itself in place.
    WriteText(file, "{\"partly\": true}");
    // Returns the path of the copy: 1000 was taken by the read above, so this one gets 1001.
    EXPECT_EQ(JsonFile::KeepCopy(file), Data("GameData.qxv.corrupt1001"));
    EXPECT_EQ(ReadText(Data("GameData.qxv.corrupt1001")), "{\"partly\": true}");
    EXPECT_EQ(ReadText(file), "{\"partly\": true}");
    EXPECT_EQ(ReadText(Data("GameData.qxv.corrupt")), "old 1");
    for (const std::string& name : FilesIn(dataDir_))
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

TEST_F(BadFilesTest, TwoWritersOfOneFileNeverLeaveItEmptyOrBroken)
{
    // Each write has its own temporary file, so neither empties the one the other is about to rename.
    const fs::path file = Data("Mapa/GameData.qxv");
    auto writer = [&](int id)
    {
        for (int i = 0; i < 200; ++i)
        {
            // With a pad of 2000 characters, a file caught half written would lack its closing
            // braces and fail to parse in the read below.
            Json doc = {{"GameData", {{"writer", id}, {"n", i}, {"pad", std::string(2000, 'x')}}}};
            EXPECT_TRUE(JsonFile::Write(file, doc));
        }
    };
    std::thread a(writer, 1), b(writer, 2);
    a.join();
    b.join();
    Json out;
    ASSERT_EQ(JsonFile::Read(file, out), JsonFile::Status::Ok);
    // Either writer may finish last, but the last rename of all is that writer's final pass, so n
    // is 199 whichever id won.
    EXPECT_EQ(out["GameData"]["n"], 199);
    EXPECT_FALSE(Logged(engine::LogKind::Error, "Cannot write"));
    // The folder holds just the document, so all 400 temporary files were renamed or removed.
    EXPECT_EQ(FilesIn(Data("Mapa")), (std::vector<std::string>{"GameData.qxv"}));
}

TEST_F(BadFilesTest, HoldingTheFolderCleansLeftoversOfCutWrites)
{
    WriteText(Data("Mapa/GameData.qxv.tmp"), "{\"half");      // the old fixed name
    WriteText(Data("Mapa/GameData.qxv.77-3.tmp"), "{\"half"); // a killed run's own name
    WriteText(Data("prefs.json.tmp"), "{");
    WriteText(Data("Mapa/GameData.qxv"), "{}");
    WriteText(Data("Mapa/notes.txt"), "kept");
    WriteText(Data("Mapa/download.tmp"), "not ours");     // no name of ours: kept
    WriteText(Data("Mapa/deeper/GameData.qxv.tmp"), "{"); // below the map folders: not looked at
    // Taking the lock is what triggers the cleanup: once the folder is held, no other game can
    // still be writing these temporary files.
    EXPECT_EQ(DataFolderLock::Acquire(dataDir_.string()), DataFolderLock::State::Held);
    // The listing includes the subfolder deeper as well as files.
    EXPECT_EQ(FilesIn(Data("Mapa")), (std::vector<std::string>{"GameData.qxv", "deeper", "download.tmp", "notes.txt"}));
    EXPECT_TRUE(fs::exists(Data("Mapa/deeper/GameData.qxv.tmp")));
    EXPECT_FALSE(fs::exists(Data("prefs.json.tmp")));
    EXPECT_TRUE(Logged(engine::LogKind::Log, "GameData.qxv.77-3.tmp"));
    EXPECT_TRUE(DataFolderLock::Notice().empty());
    // Writing still works after the cleanup, now that the folder is held.
    EXPECT_TRUE(JsonFile::Write(Data("Mapa/GameData.qxv"), Json{{"a", 1}}));
}

TEST_F(BadFilesTest, FolderHeldByAnotherGameIsReadButNeverWrittenOrMoved)
{
    // The other game: an open lock file of its own, as a second process would see it.
    int other = ::open(Data("lavoura.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(other, 0);
    // A flock belongs to the open file description, not to the process. The separate open above
    // therefore conflicts with the one made by Acquire, which lets a single process play both
    // games.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    WriteText(Data("Mapa/GameData.qxv"), "{\"GameData\": {\"n\": 1}}");
    WriteText(Data("Mapa/Other.qxv"), "broken");
    WriteText(Data("Mapa/GameData.qxv.9-9.tmp"), "{"); // maybe the other game's write under way
    // The suffix is joined to the folder's name without a slash, so this file lies beside the data
    // folder and not inside it.
    const fs::path outside = dataDir_.string() + "-outside.json";

    EXPECT_EQ(DataFolderLock::Acquire(dataDir_.string()), DataFolderLock::State::HeldElsewhere);
    EXPECT_TRUE(Logged(engine::LogKind::Error, "already open on the data folder " + dataDir_.string()));
    EXPECT_NE(DataFolderLock::Notice().find("O jogo já está aberto"), std::string::npos);
    // Without the lock the cleanup must not run, so the temporary file stays.
    EXPECT_TRUE(fs::exists(Data("Mapa/GameData.qxv.9-9.tmp")));

    Json out;
    EXPECT_EQ(SaveFile::ReadKey("Mapa/GameData.qxv", "GameData", out), JsonFile::Status::Ok);
    EXPECT_EQ(out["n"], 1);
    EXPECT_FALSE(SaveFile::Save("Mapa/GameData.qxv", "GameData", 2));
    EXPECT_EQ(ReadText(Data("Mapa/GameData.qxv")), "{\"GameData\": {\"n\": 1}}");
    // Reported as Unreadable, where a held folder would give Absent and move the file aside.
    // Absent would invite the caller to start afresh over a file it does not own.
    EXPECT_EQ(SaveFile::ReadKey("Mapa/Other.qxv", "k", out), JsonFile::Status::Unreadable);
    EXPECT_EQ(ReadText(Data("Mapa/Other.qxv")), "broken"); // the other game decides what becomes of it
    // An empty path means no copy was made: even adding a file to the folder counts as a write.
    EXPECT_TRUE(JsonFile::KeepCopy(Data("Mapa/GameData.qxv")).empty());
    engine::PlayerPrefs::SetInt("Quality", 3);
    // Setting a value succeeds in memory; only the save to disk is refused, and it creates no
    // file.
    EXPECT_FALSE(engine::PlayerPrefs::Save());
    EXPECT_FALSE(fs::exists(Data("prefs.json")));
    // Files elsewhere are none of the lock's business.
    EXPECT_TRUE(JsonFile::Write(outside, Json{{"a", 1}}));
    fs::remove(outside);

    // Once the other game is gone, the next start holds the folder.
    ::close(other);
    // Closing the only descriptor of that open file drops its flock, and a call to Acquire after a
    // refusal tries again.
    EXPECT_EQ(DataFolderLock::Acquire(dataDir_.string()), DataFolderLock::State::Held);
    EXPECT_TRUE(SaveFile::Save("Mapa/GameData.qxv", "GameData", 2));
}

TEST_F(BadFilesTest, DeeplyNestedPreferencesAreSetAsideAndWrittenCompact)
{
    WriteText(Data("prefs.json"), "{\"deep\": " + Nested(100000) + "}");
    // Returns the fallback passed by the caller, as the damaged file supplies no value.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Quality", 2), 2);
    EXPECT_TRUE(fs::exists(Data("prefs.json.corrupt")));
    EXPECT_TRUE(Logged(engine::LogKind::Error, Data("prefs.json").string()));
    engine::PlayerPrefs::SetString("Name", "Zé");
    engine::PlayerPrefs::SetInt("Quality", 3);
    // Saving is allowed because the damaged file has already been moved away, so nothing is
    // overwritten.
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    // One line, no indentation: the size follows the values, not their depth.
    EXPECT_EQ(ReadText(Data("prefs.json")), "{\"Name\":\"Zé\",\"Quality\":3}");
}
