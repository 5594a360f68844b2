#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/runtime/RuntimeModule.h"
#include "engine/ui/GUI.h"

namespace engine
{
class Runtime;
class UiDrawer;
class InputModule;

/// Registers the interface component types for scene files.
void RegisterUiTypes();
/// Registers the types and adds the event system and the interface module (drawing when a GPU is there).
void InstallUiModule(Runtime& runtime, bool headless);

/// Owns the interface's per-frame state: the toast queue, the immediate-mode pass and, with a GPU, the
/// drawing of canvases, immediate-mode items and toasts over the frame through Dear ImGui.
class UiModule : public RuntimeModule
{
  public:
    explicit UiModule(bool headless);
    ~UiModule() override;

    void BeginFrame() override;
    void Render() override;
    void SceneUnloading() override;

    // Immediate-mode pass.
    std::vector<GuiItem>& guiItems() { return guiItems_; }
    /// Screen rectangles (origin lower-left) of the last pass's buttons and windows.
    const std::vector<Rect>& immediateBlocks() const { return blocks_; }
    /// Offset of the window being filled, in top-left pixels.
    Vector2 guiOrigin;

    // Toasts.
    void ShowToast(const std::string& text, float duration);
    const std::string* currentToast() const { return hasToast_ ? &toast_.text : nullptr; }
    int pendingToasts() const { return static_cast<int>(queue_.size()); }

    /// Sends typed text (SDL text events) to the focused input field.
    void ListenForTyping(InputModule* input);

    /// The drawer (fonts and ImGui); null when it could not be made.
    UiDrawer* drawer() { return drawer_.get(); }

  private:
    struct ToastEntry
    {
        std::string text;
        float duration = 0.0f;
    };
    void NextToast();

    std::unique_ptr<UiDrawer> drawer_;
    InputModule* input_ = nullptr; // removed before us: modules go in reverse order of installation
    int typingListener_ = 0;
    std::vector<GuiItem> guiItems_;
    std::vector<Rect> blocks_;
    std::deque<ToastEntry> queue_;
    ToastEntry toast_;
    bool hasToast_ = false;
    double toastStart_ = 0.0;
};
} // namespace engine
