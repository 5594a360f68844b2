#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"

namespace engine
{
/// The desktop's file picker: a window that walks folders and picks one file or several.
class FilePickerWindow : public Behaviour
{
    ENGINE_COMPONENT(FilePickerWindow, Behaviour)
  public:
    static void Reflect(TypeInfo<FilePickerWindow>& type);
    void Open(bool many);
    bool answered() const { return answered_; }
    /// The chosen paths and whether the player cancelled.
    std::pair<std::vector<std::string>, bool> TakeAnswer();

  protected:
    void OnGUI() override;

  private:
    struct Entry
    {
        std::string name;
        bool folder = false;
    };
    void List();
    void Finish(std::vector<std::string> paths, bool cancelled);
    std::filesystem::path folder_;
    std::vector<Entry> entries_;
    std::vector<std::string> selected_;
    std::vector<std::string> answer_;
    bool many_ = false;
    bool answered_ = false;
    bool cancelled_ = false;
    int page_ = 0;
};
} // namespace engine
