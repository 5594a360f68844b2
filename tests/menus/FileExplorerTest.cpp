/*
 * Runs the import screen from a scripted file picker and model files written to disk to the status
 * text, tree rows, colliders or zip archive that result. SetUp builds the screen by hand with the
 * references FileExplorer needs and turns it on last. Pick feeds the picker and waits three steps,
 * and Rows reads back the tree list; the archive tests instead call OpenMultipleFilePicker and
 * move the clock. The picker script and the list of opened folders are global, so they are cleared
 * before each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <zip.h>

#include "engine/assets/GlbWriter.h"
#include "engine/physics/MeshCollider.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "menus/FileExplorer.h"
#include "menus/ModModels.h"

using namespace engine;
namespace fs = std::filesystem;

namespace
{
using Bytes = std::vector<std::uint8_t>;

void WriteAll(const fs::path& p, const Bytes& b)
{
    // The unnamed stream closes at the end of this statement, so the file is complete when the
    // function returns.
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// root, "-um" and "dois|x|y" under it, a chain three more levels down under "dois".
Bytes Tree()
{
    GlbWriter w;
    const int box = w.AddBox(Vector3(1, 1, 1));
    const int root = w.AddNode("Raiz");
    w.AddNode("-um", root);
    // The dash and bars in the names feed the row rules in the tree test: a leading dash adds a
    // level and only the text before the first bar is shown.
    int n = w.AddNode("dois|x|y", root);
    for (const char* name : {"tres", "quatro", "cinco"})
        n = w.AddNode(name, n);
    // A second top-level node, with one child that has a mesh and one that has none, to separate
    // the two collider cases.
    const int col = w.AddNode("COLLIDER_VQX");
    w.AddNode("Casco", col, Vector3(), Quaternion::identity(), Vector3::one(), box);
    w.AddNode("Sem malha", col);
    return w.Build();
}

Bytes Lonely()
{
    GlbWriter w;
    w.AddNode("Só", -1, Vector3(), Quaternion::identity(), Vector3::one(), w.AddBox(Vector3(1, 1, 1)));
    return w.Build();
}

class FileExplorerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        FilePicker::ClearScript();
        platform::ClearOpenedFolders();
        h.NewScene();
        folder = fs::path(h.dataDir()) / "modelos";
        fs::create_directories(folder);
        WriteAll(folder / "arvore.glb", Tree());
        WriteAll(folder / "sozinho.glb", Lonely());
        WriteAll(folder / "trator.GLB", modmodels::Vehicle());
        GameObject* screen = GameObject::Create("ImportScreen");
        // Kept off until the references below are assigned, so the explorer does not start half
        // wired.
        screen->SetActive(false);
        explorer = screen->AddComponent<FileExplorer>();
        explorer->gLTFLoader = GameObject::Create("Loader")->AddComponent<GLTFLoader>();
        explorer->statusLabel = GameObject::Create("Status", screen->transform())->AddComponent<Text>();
        explorer->fileRoot = GameObject::Create("Root", screen->transform())->AddComponent<Text>();
        explorer->zipFileName = GameObject::Create("Name", screen->transform())->AddComponent<InputField>();
        GameObject* row = GameObject::Create("Row", screen->transform());
        row->AddComponent<Image>();
        GameObject::Create("Label", row->transform())->AddComponent<Text>()->color = Color::black();
        row->SetActive(false);
        explorer->buttonTreeView = row;
        explorer->contentTreeView = GameObject::Create("Content", screen->transform())->transform();
        // A black to white ramp makes a row's red value equal its place on the gradient, which is
        // how Rows reports depth.
        explorer->treeViewGradient.colorKeys = {{Color(0, 0, 0, 1), 0.0f}, {Color(1, 1, 1, 1), 1.0f}};
        screen->SetActive(true);
        h.Step();
    }
    void TearDown() override { FilePicker::ClearScript(); }

    void Pick(std::vector<std::string> paths)
    {
        FilePicker::Script(std::move(paths));
        explorer->ImportGLB();
        h.Step(3);
    }
    std::vector<std::pair<std::string, float>> Rows()
    {
        std::vector<std::pair<std::string, float>> out;
        // Destroyed rows stay among the children until the destruction is carried out, so they are
        // passed over.
        for (Transform* r : explorer->contentTreeView->children())
            if (!r->gameObject()->destroyPending())
                out.emplace_back(r->GetComponentInChildren<Text>()->text,
                                 r->gameObject()->GetComponent<Image>()->color.r);
        return out;
    }

    engine::testing::Harness h;
    fs::path folder;
    FileExplorer* explorer = nullptr;
};

TEST_F(FileExplorerTest, PicksOnlyImportExactGlbFiles)
{
    const struct
    {
        std::vector<std::string> pick;
        const char* log;
        bool imports;
    } cases[] = {
        {{}, "Nenhum arquivo selecionado.", false},
        {{(fs::path("x") / "trator.GLB").string()}, "Arquivo selecionado: ", false},
        {{"/tmp/nada.gltf"}, "Arquivo selecionado: /tmp/nada.gltf", false},
        {{"/tmp/sem_extensao"}, "Arquivo selecionado: /tmp/sem_extensao", false},
        {{(folder / "sozinho.glb").string()}, "Arquivo selecionado: ", true},
    };
    for (const auto& c : cases)
    {
        h.ClearLog();
        // Emptied so that an untouched label reads as "", which is what a refused pick must leave.
        explorer->statusLabel->text.clear();
        const int before = explorer->gLTFLoader->transform()->childCount();
        Pick(c.pick);
        EXPECT_TRUE(h.LogContains(c.log)) << c.log;
        EXPECT_EQ(explorer->gLTFLoader->transform()->childCount(), before + (c.imports ? 1 : 0)) << c.log;
        EXPECT_EQ(explorer->statusLabel->text, c.imports ? "<color=green>Modelo carregado!" : "") << c.log;
    }
}

TEST_F(FileExplorerTest, ARefusedModelSaysItDidNotLoad)
{
    // Just the four magic bytes: the file passes the extension check but ends before the 12-byte
    // GLB header is complete.
    WriteAll(folder / "quebrado.glb", Bytes{'g', 'l', 'T', 'F'});
    Pick({(folder / "quebrado.glb").string()});
    EXPECT_EQ(explorer->statusLabel->text, "<color=red>Modelo nao carregado!");
}

TEST_F(FileExplorerTest, TreeRowsByDashDepthAndFirstField)
{
    Pick({(folder / "arvore.glb").string()});
    ASSERT_EQ(explorer->statusLabel->text, "<color=green>Modelo carregado!");
    using R = std::pair<std::string, float>;
    // Each level adds 0.25. Raiz is at level 1, so "-um" below it would be 0.5 and the dash lifts
    // it to 0.75; cinco, at level 5, would be 1.25 and stays at the gradient's end, 1.0.
    const std::vector<R> rows = {{"arvore\n", 0.0f}, {"Raiz\n", 0.25f},    {"um\n", 0.75f},   {"dois\n", 0.5f},
                                 {"tres\n", 0.75f},  {"quatro\n", 1.0f},   {"cinco\n", 1.0f}, {"COLLIDER_VQX\n", 0.25f},
                                 {"Casco\n", 0.5f},  {"Sem malha\n", 0.5f}};
    EXPECT_EQ(Rows(), rows);
    // Depth-0 rows get white text; the others keep the template's.
    EXPECT_EQ(explorer->contentTreeView->GetChild(0)->GetComponentInChildren<Text>()->color.r, 1.0f);
    EXPECT_EQ(explorer->contentTreeView->GetChild(1)->GetComponentInChildren<Text>()->color.r, 0.0f);
    // A second import appends its tree: the list only grows.
    Pick({(folder / "arvore.glb").string()});
    h.Step();
    EXPECT_EQ(Rows().size(), rows.size() * 2);
    // objectNames grows together with the rows, one entry per row.
    EXPECT_EQ(explorer->objectNames.size(), rows.size() * 2);
}

TEST_F(FileExplorerTest, ColliderMeshesBecomeHiddenConvexColliders)
{
    Pick({(folder / "arvore.glb").string()});
    Transform* col = explorer->vehicleModel->Find("COLLIDER_VQX");
    ASSERT_NE(col, nullptr);
    auto* hull = col->Find("Casco")->gameObject();
    // Only the child with a mesh gets a collider, and its renderer is disabled so the hull is not
    // drawn.
    ASSERT_NE(hull->GetComponent<MeshCollider>(), nullptr);
    EXPECT_TRUE(hull->GetComponent<MeshCollider>()->convex);
    EXPECT_FALSE(hull->GetComponent<MeshRenderer>()->enabled());
    EXPECT_EQ(col->Find("Sem malha")->gameObject()->GetComponent<MeshCollider>(), nullptr);
    // A model without the node imports and lists its tree, with a warning in place of colliders.
    h.ClearLog();
    Pick({(folder / "sozinho.glb").string()});
    EXPECT_EQ(explorer->statusLabel->text, "<color=green>Modelo carregado!");
    EXPECT_TRUE(h.LogContains("Modelo sem COLLIDER_VQX"));
}

std::vector<std::string> Entries(const fs::path& archive)
{
    std::vector<std::string> names;
    int err = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &err);
    if (!z)
        return names;
    // Names are copied into strings here because libzip's pointers are not valid after zip_close.
    // An archive that cannot be opened yields an empty list.
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        names.push_back(zip_get_name(z, static_cast<zip_uint64_t>(i), 0));
    zip_close(z);
    return names;
}

TEST_F(FileExplorerTest, PickedFilesZipAtOneSecondAndTheFolderOpensFourSecondsLater)
{
    explorer->zipFileName->SetText("pacote");
    FilePicker::Script({(folder / "arvore.glb").string(), (folder / "sozinho.glb").string()});
    explorer->OpenMultipleFilePicker();
    h.Step(2);
    EXPECT_TRUE(h.LogContains("Arquivos selecionados:\n" + (folder / "arvore.glb").string()));
    const fs::path archive = folder / "pacote.zip";
    // Two steps plus 0.9 seconds stay short of the 1 second mark and 0.2 more pass it; then 3.8
    // reaches about 4.9 and 0.3 more about 5.2, either side of the folder opening at 5.
    h.StepSeconds(0.9f);
    EXPECT_FALSE(fs::exists(archive));
    h.StepSeconds(0.2f);
    ASSERT_TRUE(fs::exists(archive));
    EXPECT_EQ(Entries(archive), (std::vector<std::string>{"arvore.glb", "sozinho.glb"}));
    EXPECT_EQ(explorer->fileRoot->text, folder.string());
    h.StepSeconds(3.8f);
    EXPECT_TRUE(platform::openedFolders().empty());
    h.StepSeconds(0.3f);
    EXPECT_EQ(platform::openedFolders(), std::vector<std::string>{folder.string()});
    EXPECT_TRUE(h.LogContains("Arquivo zip criado em: " + archive.string()));
}

TEST_F(FileExplorerTest, BadArchiveNamesAndAnExistingArchiveAreRefused)
{
    WriteAll(folder / "existe.zip", Bytes{1, 2, 3});
    for (const char* name : {"", "../fora", "sub/pacote", "existe"})
    {
        h.ClearLog();
        platform::ClearOpenedFolders();
        explorer->zipFileName->SetText(name);
        FilePicker::Script({(folder / "arvore.glb").string()});
        explorer->OpenMultipleFilePicker();
        // Six seconds run past the moment, about 5, when a successful archive would have opened
        // its folder, so the absence means refusal and not delay.
        h.StepSeconds(6.0f);
        EXPECT_TRUE(platform::openedFolders().empty()) << name;
        EXPECT_FALSE(h.LogContains("Arquivo zip criado em: ")) << name;
        EXPECT_GE(h.CountLog(LogKind::Error), 1) << name;
    }
    std::ifstream kept(folder / "existe.zip", std::ios::binary);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(kept), {}), (Bytes{1, 2, 3}));
    // The models folder lies directly in the data folder, so "../fora" would have landed here.
    EXPECT_FALSE(fs::exists(fs::path(h.dataDir()) / "fora.zip"));
    // A cancelled pick only logs.
    h.ClearLog();
    FilePicker::Script({});
    explorer->OpenMultipleFilePicker();
    h.Step(2);
    EXPECT_TRUE(h.LogContains("Nenhum arquivo selecionado."));
}
} // namespace
