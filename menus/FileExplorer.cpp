/*
 * Takes files from the platform's picker, imports a chosen .glb through the model loader and packs
 * a multiple selection into a zip. A picker answers later, so its callbacks hold a Ref and check
 * it before touching the screen. An import is followed by a second routine, and both report
 * through GLBStatusLoad, which sets the status label and, given a model, makes its colliders,
 * gathers its node names and lays them out as rows. A multiple pick skips the loader and goes to
 * CreateZipAfterDelay, which waits, writes the archive and opens its folder.
 */
#include "menus/FileExplorer.h"

#include <algorithm>
#include <filesystem>

#include "engine/content/Resources.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

bool ZipUtil::Zip(const std::string& zipFileName, const std::vector<std::string>& files, std::string& error)
{
    return platform::ZipFiles(zipFileName, files, error);
}

void FileExplorer::Reflect(TypeInfo<FileExplorer>& type)
{
    type.Field("zipFileName", &FileExplorer::zipFileName)
        .Field("statusLabel", &FileExplorer::statusLabel)
        .Field("modelTreeview", &FileExplorer::modelTreeview)
        .Field("fileRoot", &FileExplorer::fileRoot)
        .Field("gLTFLoader", &FileExplorer::gLTFLoader)
        .Field("buttonTreeView", &FileExplorer::buttonTreeView)
        .Field("contentTreeView", &FileExplorer::contentTreeView)
        .Field("treeViewGradient", &FileExplorer::treeViewGradient);
    type.Method("ImportGLB", &FileExplorer::ImportGLB)
        .Method("ImportZIP", &FileExplorer::ImportZIP)
        .Method("OpenMultipleFilePicker", &FileExplorer::OpenMultipleFilePicker);
}

// The handler is a member pointer, so one picker call can serve both single-file imports; the
// caller decides which member gets the path.
void FileExplorer::PickOne(void (FileExplorer::*handler)(const std::optional<std::string>&))
{
    // Captured in place of a bare this: if the screen is destroyed while the picker is open, get()
    // gives null and the answer is dropped.
    Ref<FileExplorer> self = this;
    FilePicker::PickFile(
        [self, handler](std::optional<std::string> path)
        {
            if (FileExplorer* s = self.get())
                (s->*handler)(path);
        });
}

void FileExplorer::ImportGLB() { PickOne(&FileExplorer::OnFilePickedGLB); }

void FileExplorer::ImportZIP() { PickOne(&FileExplorer::OnFilePickedZIP); }

void FileExplorer::OpenMultipleFilePicker()
{
    Ref<FileExplorer> self = this;
    FilePicker::PickFiles(
        [self](std::optional<std::vector<std::string>> paths)
        {
            if (FileExplorer* s = self.get())
                s->OnFilesPicked(paths);
        });
}

// Starts an import only for a path whose extension is exactly ".glb", compared with its case, and
// only when a loader is set. Otherwise it returns with the status label as it was.
void FileExplorer::OnFilePickedGLB(const std::optional<std::string>& path)
{
    if (!path)
    {
        Log::Info("Nenhum arquivo selecionado.");
        return;
    }
    Log::Info("Arquivo selecionado: " + *path);
    if (std::filesystem::path(*path).extension() != ".glb" || !gLTFLoader)
        return;
    Ref<FileExplorer> self = this;
    // Cleared before the loader is called, so an answer that arrives during the call is not wiped
    // out afterwards.
    answered_ = false;
    RoutineHandle import = gLTFLoader->DownloadModelFromFile(*path,
                                                             [self](GameObject* model)
                                                             {
                                                                 if (FileExplorer* s = self.get())
                                                                     s->GLBStatusLoad(model);
                                                             });
    // The watcher needs the handle of the running import, so it starts last.
    StartCoroutine(WatchImport(import));
}

Routine FileExplorer::WatchImport(RoutineHandle import)
{
    // A file the loader refuses calls nobody back: the screen still says it did not load.
    if (import.running())
        co_await import;
    // Still false once the import has ended means that the loader never called back, so failure is
    // reported here with a null model.
    if (!answered_)
        GLBStatusLoad(nullptr);
}

void FileExplorer::OnFilePickedZIP(const std::optional<std::string>& path)
{
    Log::Info(path ? "Arquivo selecionado: " + *path : std::string("Nenhum arquivo selecionado."));
}

// No value and an empty list both stop here, which is what lets CreateZipAfterDelay read the first
// path without a check.
void FileExplorer::OnFilesPicked(const std::optional<std::vector<std::string>>& paths)
{
    if (!paths || paths->empty())
    {
        Log::Info("Nenhum arquivo selecionado.");
        return;
    }
    std::string text = "Arquivos selecionados:";
    for (const std::string& p : *paths)
        text += "\n" + p;
    Log::Info(text);
    // The routine takes its own copy of the list, since it goes on after this callback's argument
    // is gone.
    StartCoroutine(CreateZipAfterDelay(*paths));
}

// Common end of an import, reached from the loader's callback or from WatchImport. A null model
// turns the label red and leaves the rows and vehicleModel from before untouched.
void FileExplorer::GLBStatusLoad(GameObject* model)
{
    // Set for success and failure alike, so that WatchImport does not report a second time.
    answered_ = true;
    if (statusLabel)
        statusLabel->text = model ? "<color=green>Modelo carregado!" : "<color=red>Modelo nao carregado!";
    if (!model)
        return;
    // GetCarCollider reads this reference and DisplayObjectNames reads the names gathered below,
    // so the order of these steps matters.
    vehicleModel = model->transform();
    GetCarCollider();
    AddObjectNames(*model->transform(), "");
    DisplayObjectNames();
}

// The mod must name its collision node exactly COLLIDER_VQX. Without it the import still counts as
// loaded and its names are still listed.
void FileExplorer::GetCarCollider()
{
    Transform* root = vehicleModel.get();
    Transform* node = root ? modnodes::Child(*root, "COLLIDER_VQX") : nullptr;
    if (!node)
    {
        Log::Warning("Modelo sem COLLIDER_VQX: nenhuma malha de colisão criada.");
        return;
    }
    modnodes::MakeHiddenConvexColliders(*node);
}

// Each entry keeps its nesting in the text; RowOf later splits it into a caption and a depth.
void FileExplorer::AddObjectNames(Transform& parent, const std::string& indent)
{
    modnodes::AppendNames(parent, indent, objectNames);
}

int FileExplorer::CountCharacters(const std::string& input, char targetChar)
{
    return static_cast<int>(std::count(input.begin(), input.end(), targetChar));
}

// Rebuilds the rows from objectNames: the old ones go, then the template is copied once per entry
// and placed by its index. Without a content node or a template it does nothing.
void FileExplorer::DisplayObjectNames()
{
    Transform* content = contentTreeView.get();
    if (!content || !buttonTreeView)
        return;
    for (Transform* c : content->children())
        if (c->gameObject() != buttonTreeView.get()) // the template may sit among the rows
            Destroy(c->gameObject());
    // Rows run down the container from the template's place, then on in the next column.
    const auto* tpl = buttonTreeView->GetComponent<RectTransform>();
    const auto* box = content->gameObject()->GetComponent<RectTransform>();
    // At least 1, because the container's height is divided by it below.
    const float rowHeight = tpl ? std::max(1.0f, tpl->sizeDelta.y) : 0.0f;
    // Whole rows that fit in one column. A container 500 high with rows of 60 gives 8, so index 10
    // lands in column 1, two rows down. The lower bound of 1 keeps the division and remainder by
    // perColumn valid when the container is shorter than a row.
    const int perColumn = tpl && box ? std::max(1, static_cast<int>(box->sizeDelta.y / rowHeight)) : 1;
    int index = 0;
    for (const std::string& entry : objectNames)
    {
        const modnodes::TreeRow row = modnodes::RowOf(entry);
        GameObject* item = Instantiate(buttonTreeView.get(), content);
        // Makes the row visible even when the template itself is kept inactive.
        item->SetActive(true);
        if (auto* rt = item->GetComponent<RectTransform>(); rt && tpl)
            rt->anchoredPosition =
                tpl->anchoredPosition + Vector2(tpl->sizeDelta.x * static_cast<float>(index / perColumn),
                                                -rowHeight * static_cast<float>(index % perColumn));
        ++index;
        if (auto* label = item->GetComponentInChildren<Text>())
        {
            label->text = row.text + "\n";
            if (row.depth == 0)
                label->color = Color::white();
        }
        if (auto* image = item->GetComponent<Image>())
            image->color = treeViewGradient.Evaluate(modnodes::GradientKeyOf(row.depth));
    }
}

// Puts the archive in the folder of the first picked file, wherever the others come from. The list
// is taken by value because it must outlive the waits.
Routine FileExplorer::CreateZipAfterDelay(std::vector<std::string> paths)
{
    co_await WaitForSeconds(1.0f);
    const std::filesystem::path folder = std::filesystem::path(paths.front()).parent_path();
    if (fileRoot)
        fileRoot->text = folder.string();
    // A missing input field reads as an empty name, which is refused below.
    const std::string name = zipFileName ? zipFileName->text() : std::string();
    // The typed name stays a file name in that folder.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos)
    {
        Log::Error("Nome do arquivo zip recusado: \"" + name + "\"");
        co_return;
    }
    // With "/mods/car.glb" picked first and "pack" typed, this is "/mods/pack.zip".
    const std::string archive = (folder / (name + ".zip")).string();
    std::string error;
    if (!ZipUtil::Zip(archive, paths, error))
    {
        Log::Error("Erro ao criar o zip: " + error);
        co_return;
    }
    // Reached only when the archive was written: the folder opens four seconds later, and a
    // failure opens nothing.
    co_await WaitForSeconds(3.0f);
    co_await WaitForSeconds(1.0f);
    platform::OpenFolder(folder.string());
    Log::Info("Arquivo zip criado em: " + archive);
}
