/*
 * Wires the interface into the runtime and keeps its state between frames. Installation registers
 * the component types, adds the event system and this module, then hooks up typing and, with a
 * GPU, an overlay that draws through the drawer. Each frame, BeginFrame retires an expired toast,
 * and Render turns the previous immediate-mode pass into blocking rectangles before emptying the
 * item list for the next one. One toast is on screen at a time while later ones wait in a bounded
 * queue.
 */
#include "engine/ui/UiModule.h"

#include <SDL.h>

#include "engine/input/InputModule.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SteeringWheelControl.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/UiDrawer.h"
#ifdef LAVOURA_UI_HAS_RENDER
#include "engine/render/RenderModule.h"
#endif

namespace engine
{
namespace
{
// Messages repeated every frame (a full silo) must not pile up behind each other for minutes.
constexpr std::size_t kMaxPendingToasts = 16;
} // namespace

void RegisterUiTypes()
{
    RegisterType<RectTransform>();
    RegisterType<Canvas>();
    RegisterType<CanvasScaler>();
    RegisterType<Image>();
    RegisterType<Text>();
    RegisterType<Button>();
    RegisterType<Toggle>();
    RegisterType<Slider>();
    RegisterType<Dropdown>();
    RegisterType<ScrollRect>();
    RegisterType<ScrollList>();
    RegisterType<InputField>();
    RegisterType<EventTrigger>();
    RegisterType<TouchButton>();
    RegisterType<SteeringWheelControl>();
    RegisterType<OnScreenStick>();
}

void InstallUiModule(Runtime& runtime, bool headless)
{
    RegisterUiTypes();
    Sprite::RegisterLoader(!headless);
    runtime.AddModule(std::make_unique<EventSystem>());
    UiModule* ui = runtime.AddModule(std::make_unique<UiModule>(headless));
    // The input module has to be installed before this point: a null one is ignored and typed text
    // would then reach no field. The render module is likewise looked up just once, below.
    ui->ListenForTyping(runtime.GetModule<InputModule>());
#ifdef LAVOURA_UI_HAS_RENDER
    RenderModule* render = headless ? nullptr : runtime.GetModule<RenderModule>();
    if (render && render->hasGpu())
        render->AddOverlay(
            [ui]
            {
                // The lambda holds a plain pointer to the module, so the module must outlive the
                // overlay's last call.
                if (UiDrawer* drawer = ui->drawer())
                    drawer->DrawFrameGl(Time::unscaledDeltaTime);
            });
#else
    (void)ui;
#endif
}

UiModule::UiModule(bool headless) : drawer_(std::make_unique<UiDrawer>(headless)) {}

UiModule::~UiModule()
{
    // A listener id of 0 means that none was registered.
    if (input_ && typingListener_)
        input_->RemoveEventListener(typingListener_);
}

void UiModule::ListenForTyping(InputModule* input)
{
    // A second call is ignored, so a typed character is not appended twice and the destructor has
    // a single listener to remove.
    if (!input || input_)
        return;
    input_ = input;
    // Typed characters go to the text field that has the keyboard (the one last clicked).
    typingListener_ = input->AddEventListener(
        [](const SDL_Event& e)
        {
            if (e.type != SDL_TEXTINPUT || !EventSystem::current())
                return;
            GameObject* selected = EventSystem::current()->currentSelectedGameObject();
            auto* field = selected ? selected->GetComponent<InputField>() : nullptr;
            if (field && field->isFocused())
                field->AppendText(e.text.text);
        });
}

void UiModule::BeginFrame()
{
    // The small tolerance lets a toast end on the frame where rounding leaves the elapsed time
    // just short of its duration.
    if (hasToast_ && Time::realtimeSinceStartup - toastStart_ >= static_cast<double>(toast_.duration) - 1e-6)
        NextToast();
}

void UiModule::Render()
{
    // A new immediate-mode pass starts; the last one's buttons and windows keep blocking presses for this
    // frame's hit tests, which ran before the hooks draw them again.
    blocks_.clear();
    // Items are measured from the top and blocks from the bottom, so y is flipped using the item's
    // lower edge. On a screen 600 high, an item at y 10 with height 20 has yMax 30 and becomes a
    // block at y 570.
    float h = static_cast<float>(Screen::height);
    for (const GuiItem& item : guiItems_)
        if (item.kind == GuiItemKind::Button || item.kind == GuiItemKind::Window)
            blocks_.push_back({item.rect.x, h - item.rect.yMax(), item.rect.width, item.rect.height});
    guiItems_.clear();
    guiOrigin = {};
}

// Drops items and blocks so that the old scene's buttons stop blocking presses. Toasts are left
// alone and carry over into the next scene.
void UiModule::SceneUnloading()
{
    guiItems_.clear();
    blocks_.clear();
}

void UiModule::ShowToast(const std::string& text, float duration)
{
    // Written as a negated comparison so that NaN is caught along with zero and negative values.
    if (!(duration > 0.0f))
    {
        Log::Warning("Toast: duration " + std::to_string(duration) + " is not positive; using 2 s");
        duration = 2.0f;
    }
    // The same message again keeps the one on screen up (restarting its time) instead of queueing a copy.
    if (hasToast_ && toast_.text == text)
    {
        toast_.duration = duration;
        toastStart_ = Time::realtimeSinceStartup;
        return;
    }
    // Compares with the newest waiting message alone: with B last in the queue, another B is
    // ignored, but an A queued before it can be added again.
    if (!queue_.empty() && queue_.back().text == text)
        return;
    if (!hasToast_)
    {
        toast_ = {text, duration};
        hasToast_ = true;
        toastStart_ = Time::realtimeSinceStartup;
        return;
    }
    // At 16 waiting, the oldest waiting message gives way to the new one; the toast on screen is
    // not touched.
    if (queue_.size() >= kMaxPendingToasts)
    {
        Log::Warning("Toast: too many waiting; dropping \"" + queue_.front().text + "\"");
        queue_.pop_front();
    }
    queue_.push_back({text, duration});
}

// Replaces the current toast with the oldest waiting one and starts its clock now, so time spent
// in the queue does not shorten its display. An empty queue clears the toast.
void UiModule::NextToast()
{
    hasToast_ = !queue_.empty();
    if (!hasToast_)
    {
        toast_ = {};
        return;
    }
    toast_ = std::move(queue_.front());
    queue_.pop_front();
    toastStart_ = Time::realtimeSinceStartup;
}
} // namespace engine
