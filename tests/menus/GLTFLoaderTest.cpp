/*
 * Exercises the model loader over its three roads, download, file and cache, with a local HTTP
 * server handing out files from a temporary folder. A download goes from URL to cache file, then
 * to the save callback and the loaded callback that carries the model; Download records both in
 * Calls and steps the harness until both have run. The file and cache roads return a routine
 * handle to poll and call back only on success. Results are read from the cache folder, the log
 * and the loader's modelLoaded, errorLoad and modelGLB.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/assets/AnimationClip.h"
#include "engine/assets/GlbWriter.h"
#include "engine/net/NetModule.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "menus/GLTFLoader.h"
#include "menus/ModModels.h"
#include "tests/support/LocalHttpServer.h"

using namespace engine;
namespace fs = std::filesystem;
using testsupport::LocalHttpServer;

namespace
{
using Bytes = std::vector<std::uint8_t>;

Bytes ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& p, const Bytes& b)
{
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

Bytes NoClips()
{
    GlbWriter w;
    w.AddNode("Caixa", -1, Vector3(), Quaternion::identity(), Vector3::one(), w.AddBox(Vector3(1, 1, 1)));
    return w.Build();
}

TEST(URLHashGenerator, DigestsAndShortNames)
{
    // The short name is no prefix of either digest below, so it cannot be replaced by cutting one
    // of them.
    EXPECT_EQ(URLHashGenerator::ShortenHash("abc"), "6ea923f0");
    EXPECT_EQ(URLHashGenerator::GenerateSHA256Hash("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(URLHashGenerator::GenerateMD5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // Empty and non-ASCII input must also give exactly 8 lowercase hex digits.
    for (const char* url : {"", "https://exemplo.com.br/mods/colheitadeira ção.glb", "abc"})
    {
        const std::string s = URLHashGenerator::ShortenHash(url);
        EXPECT_EQ(s.size(), 8u) << url;
        EXPECT_EQ(s.find_first_not_of("0123456789abcdef"), std::string::npos) << url;
    }
}

class GLTFLoaderTest : public ::testing::Test
{
  protected:
    static fs::path MakeRoot()
    {
        static int counter = 0;
        // The process id keeps parallel runs apart and the counter keeps the tests of one run
        // apart, so they do not share a folder.
        fs::path p = fs::temp_directory_path() /
                     ("lavoura-mods-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(p);
        return p;
    }
    void SetUp() override
    {
        ASSERT_TRUE(server.running());
        WriteAll(root / "trator.glb", modmodels::Vehicle());
        WriteAll(root / "caixa.glb", NoClips());
        h.NewScene();
    }
    void TearDown() override
    {
        // The error code form reports a failed removal without throwing, so clean-up trouble
        // leaves the test's result alone.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // The default pose is away from the origin and turned, so a model left at the world origin or
    // unrotated would be noticed.
    GLTFLoader* MakeLoader(const Vector3& at = Vector3(5, 0, 3), float yaw = 90.0f)
    {
        GameObject* go = GameObject::Create("ModBay");
        go->transform()->SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
        auto* loader = go->AddComponent<GLTFLoader>();
        // Short, so that stalled downloads give up quickly; set before LoadModel is called.
        loader->downloadStallSeconds = 1;
        h.Step();
        return loader;
    }

    // A download road with recording callbacks.
    struct Calls
    {
        std::vector<std::string> order;
        std::string path, file, url;
        // An address that is neither null nor a real object, so a null seen later proves that the
        // callback delivered it. It must not be followed before then.
        GameObject* model = reinterpret_cast<GameObject*>(1);
        bool done() const { return order.size() == 2; }
    };
    void Download(GLTFLoader* loader, const std::string& url, const std::string& name, Calls& calls)
    {
        // The callbacks hold calls by reference, so it must live until both have run; the wait
        // below ends at two entries or fails after 60 seconds.
        loader->LoadModel(
            url, name,
            [&calls](const std::string& p, const std::string& f, const std::string& u)
            {
                calls.order.push_back("save");
                calls.path = p;
                calls.file = f;
                calls.url = u;
            },
            [&calls](GameObject* m)
            {
                calls.order.push_back("loaded");
                calls.model = m;
            });
        ASSERT_GE(h.StepUntil([&calls] { return calls.done(); }, 60.0), 0);
    }

    // Order matters: the server is built from root, and members are destroyed in reverse, so the
    // harness goes before the server it talks to.
    fs::path root = MakeRoot();
    LocalHttpServer server{root.string()};
    engine::testing::Harness h;
};

TEST_F(GLTFLoaderTest, DownloadIsCachedByteForByteThenImportedPlacedAndPlayed)
{
    GLTFLoader* loader = MakeLoader();
    Calls calls;
    Download(loader, server.Url("/files/trator.glb"), "trator", calls);
    // The name given is stored with the .qxv ending added, whatever the URL's own.
    const fs::path cache = fs::path(GLTFLoader::CacheFolder()) / "trator.qxv";
    EXPECT_EQ(ReadAll(cache), ReadAll(root / "trator.glb"));
    EXPECT_EQ(calls.order, (std::vector<std::string>{"save", "loaded"}));
    EXPECT_EQ(calls.path, cache.string());
    EXPECT_EQ(calls.file, "trator.qxv");
    EXPECT_EQ(calls.url, server.Url("/files/trator.glb"));
    ASSERT_NE(calls.model, nullptr);
    EXPECT_EQ(calls.model, loader->modelGLB.get());
    EXPECT_TRUE(loader->modelLoaded);
    EXPECT_FALSE(loader->errorLoad);
    Transform* t = calls.model->transform();
    EXPECT_EQ(t->parent(), loader->transform());
    EXPECT_LT(Vector3::Distance(t->position(), Vector3(5, 0, 3)), 1e-4f);
    // No local rotation under a loader turned by 90 means the model faces the loader's way.
    EXPECT_LT(Quaternion::Angle(t->localRotation(), Quaternion::identity()), 1e-3f);
    // Each clip was played in turn: the third is the one left playing, once.
    auto* player = calls.model->GetComponent<Animation>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetClipCount(), 3);
    ASSERT_NE(player->clip(), nullptr);
    EXPECT_EQ(player->clip()->name, "Escape");
    EXPECT_TRUE(player->IsPlaying("Escape"));
    EXPECT_EQ(player->clip()->wrapMode, WrapMode::Once);
    ASSERT_GE(h.StepUntil([player] { return !player->isPlaying(); }), 0);
    EXPECT_GE(player->time(), 0.5f);
    EXPECT_TRUE(h.LogContains("Modelo salvo em: " + cache.string()));
    EXPECT_TRUE(h.LogContains("<color=yellow>Anims: 3</color>"));
}

TEST_F(GLTFLoaderTest, AutoLoadWritesTheNamelessCacheFileAndASecondReplacesIt)
{
    // These loaders get no name, so both use the file ".qxv"; reading it back after each pass
    // shows the second model replacing the first.
    for (const char* file : {"trator.glb", "caixa.glb"})
    {
        GameObject* go = GameObject::Create("Auto");
        go->SetActive(false);
        auto* loader = go->AddComponent<GLTFLoader>();
        loader->autoLoad = true;
        loader->fullPathFileGLB = server.Url(std::string("/files/") + file);
        go->SetActive(true);
        ASSERT_GE(h.StepUntil([loader] { return loader->modelLoaded || loader->errorLoad; }, 60.0), 0);
        EXPECT_TRUE(loader->modelLoaded) << file;
        EXPECT_EQ(ReadAll(fs::path(GLTFLoader::CacheFolder()) / ".qxv"), ReadAll(root / file)) << file;
    }
    EXPECT_TRUE(h.LogContains("Loading Model in: " + server.Url("/files/trator.glb")));
}

TEST_F(GLTFLoaderTest, FailedDownloadsLeaveNoCacheFileAndReportNoModel)
{
    GLTFLoader* loader = MakeLoader();
    // 1 MB lets the small vehicle through and stops the 2000000 byte answer.
    loader->maxDownloadMegabytes = 1;
    // A good download comes first, so that the failures have an older model and cache file they
    // must leave alone.
    Calls first;
    Download(loader, server.Url("/files/trator.glb"), "antigo", first);
    ASSERT_NE(first.model, nullptr);
    const struct
    {
        const char* what;
        std::string url;
    } cases[] = {
        {"404 with a body", server.Url("/status/404")},
        {"200 text", server.Url("/hello")},
        {"oversize", server.Url("/big/2000000")},
        {"stalled", server.Url("/stall")},
        {"refused", "http://127.0.0.1:" + std::to_string(testsupport::UnusedLocalPort()) + "/x.glb"},
    };
    for (const auto& c : cases)
    {
        // Reset because a failure leaves the flag raised; each case has to raise it again.
        loader->errorLoad = false;
        h.ClearLog();
        Calls calls;
        Download(loader, c.url, "falha", calls);
        EXPECT_FALSE(fs::exists(fs::path(GLTFLoader::CacheFolder()) / "falha.qxv")) << c.what;
        EXPECT_TRUE(loader->errorLoad) << c.what;
        // Both callbacks still run on failure, in the usual order, with an empty path and a null
        // model.
        EXPECT_EQ(calls.order, (std::vector<std::string>{"save", "loaded"})) << c.what;
        EXPECT_EQ(calls.path, "") << c.what;
        EXPECT_EQ(calls.model, nullptr) << c.what << ": never the older model";
        EXPECT_TRUE(h.LogContains("Model loader failed: Please check your internet connection.")) << c.what;
        EXPECT_EQ(loader->modelGLB.get(), first.model) << c.what;
    }
    // Nothing but the good download's file was ever written.
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(GLTFLoader::CacheFolder()))
        files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"antigo.qxv"});
}

TEST_F(GLTFLoaderTest, CacheNamesThatLeaveTheFolderAreRefused)
{
    GLTFLoader* loader = MakeLoader();
    // Each name holds a path separator or is the parent folder itself; the refusal still ends in
    // both callbacks, which Download waits for.
    for (const char* name : {"../fora", "sub/dir", "..", "a\\b"})
    {
        h.ClearLog();
        Calls calls;
        Download(loader, server.Url("/files/trator.glb"), name, calls);
        EXPECT_EQ(calls.model, nullptr) << name;
        EXPECT_TRUE(h.LogContains("Nome de cache recusado")) << name;
    }
    EXPECT_FALSE(fs::exists(fs::path(h.dataDir()) / "fora.qxv"));
    EXPECT_FALSE(fs::exists(GLTFLoader::CacheFolder()) && !fs::is_empty(GLTFLoader::CacheFolder()));
}

TEST_F(GLTFLoaderTest, ALoaderRemovedMidDownloadIsNeverCalledBack)
{
    GLTFLoader* loader = MakeLoader();
    bool called = false;
    loader->LoadModel(
        server.Url("/stall"), "parado", [&called](auto&, auto&, auto&) { called = true; },
        [&called](GameObject*) { called = true; });
    h.Step();
    Destroy(loader->gameObject());
    auto* net = h.runtime().GetModule<NetModule>();
    // Waits for the stalled transfer to end, since that is when a late callback could come, and
    // two more steps give it the chance.
    ASSERT_GE(h.StepUntil([net] { return net->client().active() == 0; }, 60.0), 0);
    h.Step(2);
    EXPECT_FALSE(called);
    EXPECT_FALSE(fs::exists(fs::path(GLTFLoader::CacheFolder()) / "parado.qxv"));
}

TEST_F(GLTFLoaderTest, FileAndCacheRoadsImportOrRefuseWithoutCallback)
{
    GLTFLoader* loader = MakeLoader();
    int calls = 0;
    GameObject* got = nullptr;
    auto cb = [&](GameObject* m)
    {
        ++calls;
        got = m;
    };
    // A clipless model imports, is placed and calls back; these roads add no clip player to it.
    RoutineHandle r = loader->DownloadModelFromFile((root / "caixa.glb").string(), cb);
    // The routine may end without calling back, so the handle is polled, not the callback count.
    ASSERT_GE(h.StepUntil([&r] { return !r.running(); }), 0);
    ASSERT_EQ(calls, 1);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->GetComponent<Animation>(), nullptr);
    EXPECT_EQ(got->name(), "caixa");
    EXPECT_TRUE(loader->modelLoaded);
    EXPECT_TRUE(
        h.LogContains("<color=red>ModelBytes: " + std::to_string(fs::file_size(root / "caixa.glb")) + "</color>"));

    fs::create_directories(GLTFLoader::CacheFolder());
    WriteAll(fs::path(GLTFLoader::CacheFolder()) / "c1.qxv", modmodels::Vehicle());
    // The path is passed without its ending; the loader adds .qxv.
    r = loader->DownloadModelFromCache((fs::path(GLTFLoader::CacheFolder()) / "c1").string(), cb);
    ASSERT_GE(h.StepUntil([&r] { return !r.running(); }), 0);
    ASSERT_EQ(calls, 2);
    ASSERT_NE(got->GetComponent<Animation>(), nullptr);
    EXPECT_EQ(got->GetComponent<Animation>()->clip()->name, "Escape");

    // A missing file and bytes that are no .glb end the road in the log, with no call.
    WriteAll(root / "texto.glb", Bytes{'o', 'l', 'a'});
    // A new loader, since the first already has modelLoaded set and could not show that these
    // files leave it false.
    GLTFLoader* fresh = MakeLoader();
    for (const fs::path& p : {root / "nada.glb", root / "texto.glb"})
    {
        h.ClearLog();
        r = fresh->DownloadModelFromFile(p.string(), cb);
        ASSERT_GE(h.StepUntil([&r] { return !r.running(); }), 0);
        EXPECT_EQ(calls, 2) << p;
        EXPECT_FALSE(fresh->modelLoaded) << p;
        EXPECT_GE(h.CountLog(LogKind::Error), 1) << p;
    }
}
} // namespace
