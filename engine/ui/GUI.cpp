/*
 * Records immediate-mode items in the UiModule's list and answers button clicks from the releases
 * EventSystem noted this frame. Positions are relative to guiOrigin, which Window moves while its
 * contents run. Without a module nothing is recorded.
 */
#include "engine/ui/GUI.h"

#include "engine/runtime/Runtime.h"
#include "engine/runtime/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiModule.h"

namespace engine
{
namespace
{
UiModule* Module()
{
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetModule<UiModule>() : nullptr;
}

// Records an item at its absolute top-left position; returns that rectangle.
Rect AddItem(GuiItemKind kind, const Rect& rect, const std::string& text, const GUIStyle& style)
{
    UiModule* ui = Module();
    if (!ui)
        return rect;
    Rect abs{rect.x + ui->guiOrigin.x, rect.y + ui->guiOrigin.y, rect.width, rect.height};
    ui->guiItems().push_back({kind, abs, text, style});
    return abs;
}

// Screen points count y from the bottom and items from the top: on a screen 600 high, y 580
// becomes 20.
Vector2 ToGui(Vector2 screen) { return {screen.x, static_cast<float>(Screen::height) - screen.y}; }
} // namespace

void GUI::Label(const Rect& rect, const std::string& text, const GUIStyle& style)
{
    AddItem(GuiItemKind::Label, rect, text, style);
}

void GUI::Box(const Rect& rect, const std::string& text, const GUIStyle& style)
{
    AddItem(GuiItemKind::Box, rect, text, style);
}

bool GUI::Button(const Rect& rect, const std::string& text, const GUIStyle& style)
{
    Rect abs = AddItem(GuiItemKind::Button, rect, text, style);
    EventSystem* es = EventSystem::current();
    if (!es)
        return false;
    // Both ends of the press must lie inside, so sliding onto or off the button does not click it.
    for (const PointerRelease& r : es->releasesThisFrame())
        if (!r.canceled && abs.Contains(ToGui(r.pressPosition)) && abs.Contains(ToGui(r.position)))
            return true;
    return false;
}

Rect GUI::Window(int id, const Rect& rect, const std::function<void(int)>& contents, const std::string& title)
{
    Rect abs = AddItem(GuiItemKind::Window, rect, title, GUIStyle::Box());
    UiModule* ui = Module();
    if (contents && ui)
    {
        // Restored afterwards, so windows can nest and later items keep the caller's origin.
        Vector2 saved = ui->guiOrigin;
        ui->guiOrigin = {abs.x, abs.y};
        contents(id);
        ui->guiOrigin = saved;
    }
    // Returned in the caller's coordinates, not absolute ones, so it can be passed in again next
    // time.
    return rect;
}

const std::vector<GuiItem>& GUI::items()
{
    // Static, so the returned reference stays valid when there is no module.
    static const std::vector<GuiItem> kNone;
    UiModule* ui = Module();
    return ui ? ui->guiItems() : kNone;
}
} // namespace engine
