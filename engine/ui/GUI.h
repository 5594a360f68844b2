#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/Text.h"

namespace engine
{
/// How an immediate-mode item draws its text.
struct GUIStyle
{
    int fontSize = 14;
    Color textColor = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wordWrap = false;

    static GUIStyle Label() { return {}; }
    static GUIStyle Box() { return {14, Color::white(), TextAnchor::UpperCenter, true, false}; }
    static GUIStyle Button() { return {14, Color::white(), TextAnchor::MiddleCenter, true, false}; }
};

enum class GuiItemKind
{
    Label,
    Box,
    Button,
    Window
};

/// One thing an OnGUI hook asked for, in screen pixels with the origin at the top-left, y down.
struct GuiItem
{
    GuiItemKind kind = GuiItemKind::Label;
    Rect rect;
    std::string text;
    GUIStyle style;
};

/// The immediate-mode pass, called from OnGUI hooks. Rectangles are in pixels from the top-left corner of
/// the screen, y down (inside a window: from the window's corner). Items are recorded each pass and drawn on
/// top of every canvas; buttons and windows also take pointer presses away from the widgets beneath.
class GUI
{
  public:
    static void Label(const Rect& rect, const std::string& text) { Label(rect, text, GUIStyle::Label()); }
    static void Label(const Rect& rect, const std::string& text, const GUIStyle& style);
    static void Box(const Rect& rect, const std::string& text) { Box(rect, text, GUIStyle::Box()); }
    static void Box(const Rect& rect, const std::string& text, const GUIStyle& style);
    /// True in the frame a press that began inside the rectangle is released inside it.
    static bool Button(const Rect& rect, const std::string& text) { return Button(rect, text, GUIStyle::Button()); }
    static bool Button(const Rect& rect, const std::string& text, const GUIStyle& style);
    /// A titled panel; contents draws its items relative to the panel. Returns the panel's rectangle.
    static Rect Window(int id, const Rect& rect, const std::function<void(int id)>& contents, const std::string& title);

    /// What the current (or last finished) pass recorded.
    static const std::vector<GuiItem>& items();
};
} // namespace engine
