#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

struct ImGuiContext;
struct ImFont;
struct ImDrawList;

namespace engine
{
/// One placed piece of text after layout, in top-left pixels.
struct PlacedText
{
    std::string text;
    float x = 0.0f, y = 0.0f;
    float size = 0.0f;
    bool bold = false;
    Color color;
};

/// Dear ImGui's context and the DejaVu fonts, and the drawing of the interface through ImGui draw lists.
/// The font atlas is built on the CPU on first use, so text can be measured without a GPU.
class UiDrawer
{
  public:
    explicit UiDrawer(bool headless);
    ~UiDrawer();
    UiDrawer(const UiDrawer&) = delete;
    UiDrawer& operator=(const UiDrawer&) = delete;

    /// False when DejaVu was missing and ImGui's own font stands in.
    bool dejaVuLoaded() const { return dejaVu_; }
    /// Whether the regular font has a glyph for a code point (the missing-glyph box is drawn otherwise).
    bool HasGlyph(unsigned codepoint);

    /// Width in pixels of a UTF-8 string at a size.
    float MeasureText(const std::string& text, float size, bool bold);
    /// Lays out rich text in a box (top-left pixels): lines broken at spaces when wrapping, explicit line
    /// breaks, then aligned as asked.
    /// A run's own <size=n> is in the same units as size and is multiplied by sizeScale (the canvas scale).
    std::vector<PlacedText> Layout(const std::vector<TextRun>& runs, const Rect& box, float size, const Color& color,
                                   bool bold, TextAnchor alignment, bool wrap, float sizeScale = 1.0f);

    /// Builds one ImGui frame of the canvases, the immediate-mode items and the toast; the draw data is left
    /// in ImGui for the GL backend. Runs on the CPU only.
    void BuildFrame(float deltaSeconds);
    /// Builds the frame and draws it with OpenGL (initialising the backend once). Needs a current GL context.
    void DrawFrameGl(float deltaSeconds);
    /// Releases the GL objects while the context still exists.
    void ShutdownGl();

  private:
    void EnsureFonts();
    ImFont* FontFor(float size, bool bold);
    void DrawCanvases(ImDrawList* dl);
    void DrawImmediate(ImDrawList* dl);
    void DrawToast(ImDrawList* dl);
    void DrawText(ImDrawList* dl, const std::string& text, bool rich, const Rect& box, float size, const Color& color,
                  bool bold, TextAnchor alignment, bool wrap, float sizeScale = 1.0f);

    ImGuiContext* context_ = nullptr;
    std::vector<ImFont*> regular_; // by size, smallest first
    std::vector<ImFont*> bold_;
    std::vector<float> sizes_;
    bool dejaVu_ = false;
    bool built_ = false;
    bool glReady_ = false;
};
} // namespace engine
