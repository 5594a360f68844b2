#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "menus/GLTFLoader.h"
#include "menus/ModNodes.h"

/// Packs files into a .zip archive (the phone's zip service).
struct ZipUtil
{
    /// False with the zip service's error when the archive could not be made.
    static bool Zip(const std::string& zipFileName, const std::vector<std::string>& files, std::string& error);
};

/// The screen where the player tries out a model mod: picks a .glb, imports it through the model loader,
/// turns its collider node into hidden collision meshes and lists its node tree; packs picked files into a
/// .zip beside them and opens their folder.
class FileExplorer : public engine::Behaviour
{
    ENGINE_COMPONENT(FileExplorer, engine::Behaviour)
  public:
    engine::Ref<engine::InputField> zipFileName;
    engine::Ref<engine::Text> statusLabel;
    engine::Ref<engine::Text> modelTreeview;
    engine::Ref<engine::Text> fileRoot;
    engine::Ref<GLTFLoader> gLTFLoader;
    engine::Ref<engine::Transform> vehicleModel;
    std::vector<std::string> objectNames;
    engine::Ref<engine::GameObject> buttonTreeView;
    engine::Ref<engine::Transform> contentTreeView;
    ColorGradient treeViewGradient;

    static void Reflect(engine::TypeInfo<FileExplorer>& type);

    void ImportGLB();
    void ImportZIP();
    void OpenMultipleFilePicker();
    void OnFilePickedGLB(const std::optional<std::string>& path);
    void OnFilePickedZIP(const std::optional<std::string>& path);
    void OnFilesPicked(const std::optional<std::vector<std::string>>& paths);
    void GLBStatusLoad(engine::GameObject* model);
    void GetCarCollider();
    void AddObjectNames(engine::Transform& parent, const std::string& indent);
    void DisplayObjectNames();
    static int CountCharacters(const std::string& input, char targetChar);
    engine::Routine CreateZipAfterDelay(std::vector<std::string> paths);

  private:
    void PickOne(void (FileExplorer::*handler)(const std::optional<std::string>&));
    engine::Routine WatchImport(engine::RoutineHandle import);
    bool answered_ = false;
};
