/*
 * Checks that SaveFile stores reflected values under keys in JSON files inside the data folder and
 * reads them back exactly. The record types at the top cover lists, maps with float keys,
 * optionals, shared pointers, an enum and a list of mixed derived kinds; FullTree fills them for
 * the round trips. Later tests cover partial and wrong values, several keys in one file, renaming
 * and deleting. The last ones cover trouble on disk: a failed write must keep the previous file, a
 * damaged file is moved aside, and names outside the data folder are refused.
 */
#include "engine/storage/SaveFile.h"

#include <csignal>
#include <sys/resource.h>

#include "StorageFixture.h"
#include "engine/math/Vector3.h"

using engine::SaveFile;
using engine::TypeInfo;
using engine::Vector3;
namespace fs = std::filesystem;

namespace
{
// The defaults are not zero or empty, so a field that kept its default can be told from one that
// was zeroed.
struct Item
{
    std::string name = "sem nome";
    int amount = 1;
    float weight = 2.5f;

    static void Reflect(TypeInfo<Item>& t)
    {
        t.Field("name", &Item::name).Field("amount", &Item::amount).Field("weight", &Item::weight);
    }
    // The comparison is exact, floats included, so a round trip may not lose a single bit.
    bool operator==(const Item&) const = default;
};

struct Pile
{
    int stage = 0;
    float amount = 0.0f;

    static void Reflect(TypeInfo<Pile>& t) { t.Field("stage", &Pile::stage).Field("amount", &Pile::amount); }
    bool operator==(const Pile&) const = default;
};

enum class Planter
{
    Rows,
    Broadcast,
    Drill
};

// Base of the mixed list. The derived records reflect only their own fields, yet guid and position
// must be saved with them, through the parent named in ENGINE_RECORD.
struct SavedThing : engine::Record
{
    ENGINE_RECORD(SavedThing, engine::Record)
  public:
    std::string guid;
    Vector3 position;
    static void Reflect(TypeInfo<SavedThing>& t)
    {
        t.Field("guid", &SavedThing::guid).Field("position", &SavedThing::position);
    }
};

struct SavedMachine : SavedThing
{
    ENGINE_RECORD(SavedMachine, SavedThing)
  public:
    float fuel = 50.0f;
    static void Reflect(TypeInfo<SavedMachine>& t) { t.Field("fuel", &SavedMachine::fuel); }
};

struct SavedCrate : SavedThing
{
    ENGINE_RECORD(SavedCrate, SavedThing)
  public:
    std::vector<std::string> contents;
    static void Reflect(TypeInfo<SavedCrate>& t) { t.Field("contents", &SavedCrate::contents); }
};

struct Tree
{
    std::vector<Item> items;
    // std::map needs an ordering for its keys, which Vector3Less supplies.
    std::map<Vector3, Pile, engine::Vector3Less> piles;
    Item nested;
    // Starts with text so that a saved null, which must clear it, differs from an absent field,
    // which must leave it.
    std::optional<std::string> note = "nota inicial";
    std::shared_ptr<Item> shared;
    std::vector<std::shared_ptr<SavedThing>> things;
    Planter planter = Planter::Rows;
    int money = 50000;
    float balance = 0.1f;

    static void Reflect(TypeInfo<Tree>& t)
    {
        t.Field("items", &Tree::items)
            .Field("piles", &Tree::piles)
            .Field("nested", &Tree::nested)
            .Field("note", &Tree::note)
            .Field("shared", &Tree::shared)
            .Field("things", &Tree::things)
            .Field("planter", &Tree::planter)
            .Field("money", &Tree::money)
            .Field("balance", &Tree::balance);
    }
};

class SaveFileTest : public StorageFixture
{
  protected:
    void SetUp() override
    {
        StorageFixture::SetUp();
        // The list holds pointers to the base, so loading has to find the derived kinds by
        // registration before it can build them.
        engine::RegisterType<SavedMachine>();
        engine::RegisterType<SavedCrate>();
    }

    // Apart from shared, each field differs from Tree's default, so a field lost on the way shows
    // up in a comparison. Each call builds new objects, so the pointers in things never compare
    // equal between two trees.
    static Tree FullTree()
    {
        Tree t;
        t.items = {{"Milho", 3, 0.25f}, {"Soja", -7, 1e-3f}, {"Trigo", 0, 123456.78f}};
        // The keys mix tiny, huge and repeating values, since a key that changes in its last bit
        // would be a different pile.
        t.piles[Vector3(0.1f, -3.3333333f, 1e6f)] = {2, 1500.5f};
        t.piles[Vector3(-0.0001f, 7.0f, 1.0f / 3.0f)] = {5, 0.3f};
        t.nested = {"Girassol", 9, 9.75f};
        t.note = std::nullopt;
        t.shared = nullptr;
        auto machine = std::make_shared<SavedMachine>();
        machine->guid = "m-1";
        machine->position = {1, 2, 3};
        machine->fuel = 12.5f;
        auto crate = std::make_shared<SavedCrate>();
        crate->guid = "c-1";
        crate->contents = {"Leite", "Ovos"};
        // The null at the end must keep its place in the list and not be dropped.
        t.things = {machine, crate, nullptr};
        t.planter = Planter::Drill;
        t.money = -20;
        t.balance = 1234.5678f;
        return t;
    }
};
} // namespace

TEST_F(SaveFileTest, RecordTreeComesBackFieldByField)
{
    // The map's folder does not exist yet; saving makes it.
    ASSERT_TRUE(SaveFile::Save("Duver Odov/GameData.qxv", "GameData", FullTree()));
    Tree back;
    ASSERT_TRUE(SaveFile::Load("Duver Odov/GameData.qxv", "GameData", back));

    Tree want = FullTree();
    EXPECT_EQ(back.items, want.items);
    EXPECT_EQ(back.nested, want.nested);
    EXPECT_EQ(back.note, std::nullopt); // null, not the constructor's text
    EXPECT_EQ(back.shared, nullptr);
    EXPECT_EQ(back.planter, Planter::Drill);
    EXPECT_EQ(back.money, -20);
    EXPECT_EQ(back.balance, 1234.5678f);
    EXPECT_EQ(back.piles, want.piles);
    // Float keys match exactly, so a lookup with the live position finds the pile.
    auto it = back.piles.find(Vector3(0.1f, -3.3333333f, 1e6f));
    ASSERT_NE(it, back.piles.end());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(it->second, (Pile{2, 1500.5f}));
    EXPECT_TRUE(fs::exists(Data("Duver Odov/GameData.qxv")));
}

TEST_F(SaveFileTest, PolymorphicListKeepsEachKind)
{
    ASSERT_TRUE(SaveFile::Save("world.qxv", "tree", FullTree()));
    Tree back;
    ASSERT_TRUE(SaveFile::Load("world.qxv", "tree", back));
    ASSERT_EQ(back.things.size(), 3u);
    // The cast gives null if the element came back as a plain SavedThing, so it proves the kind as
    // well as the fields.
    auto machine = std::dynamic_pointer_cast<SavedMachine>(back.things[0]);
    auto crate = std::dynamic_pointer_cast<SavedCrate>(back.things[1]);
    ASSERT_TRUE(machine);
    ASSERT_TRUE(crate);
    EXPECT_EQ(machine->guid, "m-1");
    EXPECT_EQ(machine->position, Vector3(1, 2, 3));
    EXPECT_EQ(machine->fuel, 12.5f);
    EXPECT_EQ(crate->guid, "c-1");
    EXPECT_EQ(crate->contents, (std::vector<std::string>{"Leite", "Ovos"}));
    EXPECT_EQ(back.things[2], nullptr);
}

TEST_F(SaveFileTest, AbsentFieldsKeepDefaultsAndNullsClear)
{
    struct Case
    {
        const char* json;
        std::optional<std::string> note;
        int money;
    };
    // Absent, null and given are three different cases: "{}" keeps "nota inicial", null empties
    // the note, and "x" replaces it.
    const Case cases[] = {
        {R"({})", "nota inicial", 50000},
        {R"({"note": null})", std::nullopt, 50000},
        {R"({"note": "x", "money": 7})", "x", 7},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(SaveFile::SaveJson("partial.qxv", "tree", engine::Json::parse(c.json)));
        Tree back;
        back.money = 1; // Load starts from a fresh record, not from what out held
        ASSERT_TRUE(SaveFile::Load("partial.qxv", "tree", back)) << c.json;
        EXPECT_EQ(back.note, c.note) << c.json;
        // With "{}" this is 50000, the record's default, and not the 1 put into back before the
        // load.
        EXPECT_EQ(back.money, c.money) << c.json;
        EXPECT_EQ(back.nested, Item{}) << c.json;
        EXPECT_EQ(back.balance, 0.1f) << c.json;
    }
}

TEST_F(SaveFileTest, BadValuesWarnWithFileAndFieldAndKeepDefaults)
{
    // Each value fails in its own way: text where a number belongs, 1e300 far beyond an enum's
    // range, 5e10 above the int limit of 2147483647, and a field the record does not have. None of
    // them makes the load itself fail.
    ASSERT_TRUE(SaveFile::SaveJson(
        "bad.qxv", "tree",
        engine::Json::parse(R"({"money": "muito", "planter": 1e300, "items": [{"amount": 5e10}], "bogus": 1})")));
    Tree back;
    ASSERT_TRUE(SaveFile::Load("bad.qxv", "tree", back));
    EXPECT_EQ(back.money, 50000);
    EXPECT_EQ(back.planter, Planter::Rows);
    // The item is still added; only its bad amount falls back to the default of 1.
    ASSERT_EQ(back.items.size(), 1u);
    EXPECT_EQ(back.items[0].amount, 1);
    EXPECT_TRUE(Logged(engine::LogKind::Warning, "bad.qxv: tree.money"));
    EXPECT_TRUE(Logged(engine::LogKind::Warning, "bad.qxv: tree.planter"));
    EXPECT_TRUE(Logged(engine::LogKind::Warning, "bad.qxv: tree.items[0].amount"));
    EXPECT_TRUE(Logged(engine::LogKind::Warning, "bogus"));
}

TEST_F(SaveFileTest, MissingFileOrKeyLoadsNothing)
{
    Item out{"guardado", 4, 4.0f};
    EXPECT_FALSE(SaveFile::Load("nada.qxv", "x", out));
    // The file now exists with another key, so the next load fails for the key and not for the
    // file. In both cases out must stay as it was.
    ASSERT_TRUE(SaveFile::Save("um.qxv", "a", Item{}));
    EXPECT_FALSE(SaveFile::Load("um.qxv", "b", out));
    EXPECT_EQ(out, (Item{"guardado", 4, 4.0f}));
    EXPECT_FALSE(SaveFile::KeyExists("nada.qxv", "a"));
    EXPECT_FALSE(SaveFile::FileExists("nada.qxv"));
    EXPECT_TRUE(log_.empty()); // absence is normal, not an error
}

TEST_F(SaveFileTest, KeysShareAFileAndAreReplacedOneByOne)
{
    ASSERT_TRUE(SaveFile::Save("f.qxv", "a", Item{"A", 1, 1}));
    ASSERT_TRUE(SaveFile::Save("f.qxv", "b", Item{"B", 2, 2}));
    // Saving under an existing key replaces that value whole and leaves "b" alone.
    ASSERT_TRUE(SaveFile::Save("f.qxv", "a", Item{"A2", 3, 3}));
    Item a, b;
    ASSERT_TRUE(SaveFile::Load("f.qxv", "a", a));
    ASSERT_TRUE(SaveFile::Load("f.qxv", "b", b));
    EXPECT_EQ(a, (Item{"A2", 3, 3}));
    EXPECT_EQ(b, (Item{"B", 2, 2}));

    EXPECT_TRUE(SaveFile::KeyExists("f.qxv", "b"));
    EXPECT_TRUE(SaveFile::DeleteKey("f.qxv", "b"));
    EXPECT_FALSE(SaveFile::KeyExists("f.qxv", "b"));
    EXPECT_TRUE(SaveFile::KeyExists("f.qxv", "a"));
    // Deleting reports whether there was something to delete, so the second call gives false.
    EXPECT_FALSE(SaveFile::DeleteKey("f.qxv", "b"));
}

TEST_F(SaveFileTest, FilesRenameAndDelete)
{
    // Plain values such as an int can be saved under a key without a record around them.
    ASSERT_TRUE(SaveFile::Save("old.qxv", "a", 5));
    ASSERT_TRUE(SaveFile::Save("Mapa/new.qxv", "a", 6));
    // The target already exists and is replaced: the load below gives 5 from the old file, not the
    // 6 it held.
    EXPECT_TRUE(SaveFile::RenameFile("old.qxv", "Mapa/new.qxv"));
    EXPECT_FALSE(SaveFile::FileExists("old.qxv"));
    int v = 0;
    ASSERT_TRUE(SaveFile::Load("Mapa/new.qxv", "a", v));
    EXPECT_EQ(v, 5);
    EXPECT_FALSE(SaveFile::RenameFile("old.qxv", "other.qxv"));
    EXPECT_TRUE(SaveFile::DeleteFile("Mapa/new.qxv"));
    EXPECT_FALSE(SaveFile::FileExists("Mapa/new.qxv"));
    EXPECT_FALSE(SaveFile::DeleteFile("Mapa/new.qxv"));
}

TEST_F(SaveFileTest, WritesLeaveNoTemporaryFile)
{
    ASSERT_TRUE(SaveFile::Save("Mapa/GameData.qxv", "GameData", FullTree()));
    ASSERT_TRUE(SaveFile::Save("Mapa/GameData.qxv", "other", 1));
    // The exact listing catches any leftover beside the file, after both the first write and the
    // rewrite.
    EXPECT_EQ(FilesIn(Data("Mapa")), (std::vector<std::string>{"GameData.qxv"}));
}

TEST_F(SaveFileTest, FailedWriteKeepsThePreviousFile)
{
    ASSERT_TRUE(SaveFile::Save("s.qxv", "money", 100));
    const std::string before = ReadText(Data("s.qxv"));

    // The rename cannot replace the target (a folder with files holds its name; works even as root).
    fs::create_directories(Data("busy/f"));
    EXPECT_FALSE(engine::JsonFile::WriteAtomic(Data("busy"), "{}"));
    EXPECT_TRUE(fs::exists(Data("busy/f")));
    EXPECT_TRUE(Logged(engine::LogKind::Error, "the previous file is kept"));
    // Cleared away so that the listing at the end of the test can expect s.qxv alone.
    fs::remove_all(Data("busy"));

    // The disk fills up half way through the write.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default this signal ends the process when a write passes the size limit. Ignored, the
    // write fails with an error that the code under test can handle.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // 64 bytes is less than the full tree needs. Only the soft limit is lowered, because an
    // ordinary process may raise that again up to the hard limit.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the limit and the handler are restored, since both
    // apply to the whole process, test output included.
    bool saved = SaveFile::Save("s.qxv", "tree", FullTree());
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    // The earlier bytes are intact, and the listing below shows that the half-written file was
    // removed too.
    EXPECT_EQ(ReadText(Data("s.qxv")), before);
    EXPECT_EQ(FilesIn(dataDir_), (std::vector<std::string>{"s.qxv"}));
}

TEST_F(SaveFileTest, DamagedFileIsMovedAsideAndReadsAsAbsent)
{
    const std::string garbage = "{\"GameData\": {\"money\": 12"; // cut short by a crash
    WriteText(Data("Mapa/GameData.qxv"), garbage);
    Tree out;
    // Even a question about a key reads the file, so this call is the one that finds the damage
    // and moves it aside.
    EXPECT_FALSE(SaveFile::KeyExists("Mapa/GameData.qxv", "GameData"));
    EXPECT_TRUE(Logged(engine::LogKind::Error, "GameData.qxv"));
    EXPECT_EQ(ReadText(Data("Mapa/GameData.qxv.corrupt")), garbage);
    EXPECT_FALSE(SaveFile::Load("Mapa/GameData.qxv", "GameData", out));

    // A later save starts a fresh document; a second damaged file does not replace the first one aside.
    ASSERT_TRUE(SaveFile::Save("Mapa/GameData.qxv", "x", 1));
    EXPECT_FALSE(SaveFile::KeyExists("Mapa/GameData.qxv", "GameData"));
    // This is valid JSON, but a list has no keys, so it counts as damaged as well. The name
    // ".corrupt" is taken by now, and the copy goes to ".corrupt2".
    WriteText(Data("Mapa/GameData.qxv"), "[1, 2]");
    EXPECT_FALSE(SaveFile::KeyExists("Mapa/GameData.qxv", "x"));
    EXPECT_EQ(ReadText(Data("Mapa/GameData.qxv.corrupt")), garbage);
    EXPECT_EQ(ReadText(Data("Mapa/GameData.qxv.corrupt2")), "[1, 2]");
}

TEST_F(SaveFileTest, EmptyFileCountsAsDamaged)
{
    // No text at all is not a JSON document, so an empty file is treated differently from a
    // missing one.
    WriteText(Data("e.qxv"), "");
    EXPECT_FALSE(SaveFile::KeyExists("e.qxv", "a"));
    EXPECT_TRUE(fs::exists(Data("e.qxv.corrupt")));
}

TEST_F(SaveFileTest, UnreadableFileIsNeverOverwritten)
{
    // A folder in place of the file: it exists, but no document can be read from it.
    fs::create_directories(Data("busy.qxv"));
    // A save must keep the other keys in the file. When they cannot be read, it refuses and does
    // not start afresh.
    EXPECT_FALSE(SaveFile::Save("busy.qxv", "a", 1));
    EXPECT_TRUE(fs::is_directory(Data("busy.qxv")));
    EXPECT_TRUE(Logged(engine::LogKind::Error, "busy.qxv"));
}

TEST_F(SaveFileTest, FilesOutsideTheDataFolderAreRefused)
{
    // This sibling's path begins with the data folder's full name, so a plain comparison of
    // leading text would wrongly let it in.
    const fs::path outside = dataDir_.parent_path() / (dataDir_.filename().string() + "-outside.qxv");
    for (const std::string& name : {std::string("../x.qxv"), std::string("Mapa/../../x.qxv"), outside.string(),
                                    std::string("/etc/passwd"), std::string("."), std::string("")})
    {
        // Cleared for each name, so an error left by the previous one cannot satisfy the check.
        log_.clear();
        EXPECT_FALSE(SaveFile::Save(name, "a", 1)) << name;
        EXPECT_FALSE(SaveFile::FileExists(name)) << name;
        EXPECT_TRUE(Logged(engine::LogKind::Error, "outside the data folder")) << name;
    }
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_FALSE(fs::exists(dataDir_.parent_path() / "x.qxv"));

    // Absolute names inside the folder and detours that stay inside are fine.
    EXPECT_TRUE(SaveFile::Save(Data("Mapa/a.qxv").string(), "a", 1));
    // Mapa/x does not exist, so the name has to be folded as text; the system could not walk
    // through it.
    EXPECT_TRUE(SaveFile::FileExists("Mapa/x/../a.qxv"));
}

TEST_F(SaveFileTest, BrokenUtf8IsSavedAsReplacementCharacter)
{
    // The byte 0xFF never occurs in valid UTF-8. It comes back as U+FFFD, the three bytes EF BF
    // BD, and the save does not fail.
    ASSERT_TRUE(SaveFile::Save("t.qxv", "name", std::string("Colheitadeira \xff")));
    std::string back;
    ASSERT_TRUE(SaveFile::Load("t.qxv", "name", back));
    EXPECT_EQ(back, "Colheitadeira \xEF\xBF\xBD");
}
