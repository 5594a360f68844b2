/*
 * Once a frame AfterUpdate takes pointer samples from input or an override, and Process compares
 * each with the state kept for its pointer id to send enter, exit, down, drag, up and click.
 * Raycast picks the top object under the point, and FindPointerHandler climbs from there to one
 * that listens. The targets found at the press are held until the release, so drag and up reach
 * the same widgets wherever the pointer has gone. The press and release lists last until the next
 * Process, which clears them first.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiTree.h"

namespace engine
{
namespace
{
// Past this many pixels from the press a drag owned by another widget (a scroll view) cancels the click.
constexpr float kDragCancelsClickPixels = 10.0f;

// A component that is inactive or about to be destroyed counts as no handler, so the search moves
// on to its neighbours and parents.
bool HandlesKind(Component& c, PointerEventMask kind)
{
    auto* h = dynamic_cast<IPointerHandler*>(&c);
    return h && (h->pointerEvents() & kind) && c.isActiveAndEnabled() && !c.destroyPending();
}
} // namespace

// Returns the object rather than the component, because SendPointerEvent then calls all matching
// handlers on it.
GameObject* FindPointerHandler(GameObject* go, PointerEventMask kind)
{
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (HandlesKind(*c, kind))
                return t->gameObject();
    return nullptr;
}

void SendPointerEvent(GameObject* go, PointerEventMask kind, const PointerEventData& e)
{
    if (!go)
        return;
    // Handlers may add or remove components; walk handles, not the live list.
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (HandlesKind(*c, kind))
            targets.emplace_back(c.get());
    for (const Ref<Component>& ref : targets)
    {
        Component* c = ref.get();
        // Checked again, since a handler called earlier in this loop may have disabled or
        // destroyed this one.
        if (!c || !HandlesKind(*c, kind))
            continue;
        auto* h = dynamic_cast<IPointerHandler*>(c);
        switch (kind)
        {
        case kPointerDown:
            h->OnPointerDown(e);
            break;
        case kPointerUp:
            h->OnPointerUp(e);
            break;
        case kPointerClick:
            h->OnPointerClick(e);
            break;
        case kPointerEnter:
            h->OnPointerEnter(e);
            break;
        case kPointerExit:
            h->OnPointerExit(e);
            break;
        case kPointerDrag:
            h->OnDrag(e);
            break;
        }
    }
}

EventSystem::EventSystem() { current_ = this; }

EventSystem::~EventSystem()
{
    // A newer event system may have taken over current_, and the end of an older one must not
    // clear it.
    if (current_ == this)
        current_ = nullptr;
}

bool EventSystem::IsPointerOverUI(Vector2 screenPoint) { return current_ && current_->HitsInterface(screenPoint); }

bool EventSystem::IsPointerOverGameObject(int pointerId)
{
    if (!current_)
        return false;
    if (pointerId < 0)
        return current_->HitsInterface(Input::mousePosition());
    // A finger id that input does not report now is over nothing.
    for (int i = 0; i < Input::touchCount(); ++i)
        if (Touch t = Input::GetTouch(i); t.fingerId == pointerId)
            return current_->HitsInterface(t.position);
    return false;
}

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 p) const
{
    std::vector<GameObject*> out;
    Scene* scene = SceneManager::GetActiveScene();
    std::vector<Dropdown*> open;
    // Open lists reach outside their dropdown's own rectangle, so they are tested apart from the
    // nodes. Enabled covers all scenes, hence the scene check.
    for (Dropdown* d : Dropdown::Enabled())
        if (d->gameObject()->scene() == scene && !d->destroyPending() && d->isExpanded() && d->ListRect().Contains(p))
            open.push_back(d);
    std::sort(open.begin(), open.end(), Scene::ListedBefore);
    for (Dropdown* d : open)
        out.push_back(d->gameObject());
    std::vector<UiNode> nodes = CollectUiNodes();
    // Walked backwards because the nodes come in drawing order and the last one drawn is on top.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
    {
        // The clip test keeps the cut-off part of an element, such as a row scrolled out of view,
        // from being hit.
        if (!it->Contains(p) || !it->clip.Contains(p))
            continue;
        for (Graphic* g : it->gameObject->GetComponents<Graphic>())
            if (g->raycastTarget && g->isActiveAndEnabled())
            {
                out.push_back(it->gameObject);
                // One raycast target is enough; going on would list the object again for each
                // further graphic.
                break;
            }
    }
    return out;
}

namespace
{
bool BlockedByImmediate(Vector2 p)
{
    Runtime* rt = Runtime::Current();
    UiModule* ui = rt ? rt->GetModule<UiModule>() : nullptr;
    if (!ui)
        return false;
    for (const Rect& r : ui->immediateBlocks())
        if (r.Contains(p))
            return true;
    return false;
}
} // namespace

GameObject* EventSystem::Raycast(Vector2 p) const
{
    // A covered point gives no object, so widgets beneath an immediate-mode rectangle get no
    // hover, press or click.
    if (BlockedByImmediate(p))
        return nullptr;
    std::vector<GameObject*> all = RaycastAll(p);
    return all.empty() ? nullptr : all.front();
}

// Asks about the immediate rectangles itself, because a null from Raycast could mean either a
// covered point or an empty one.
bool EventSystem::HitsInterface(Vector2 p) const { return BlockedByImmediate(p) || !RaycastAll(p).empty(); }

GameObject* EventSystem::currentSelectedGameObject() const { return selected_.get(); }

void EventSystem::Select(GameObject* go)
{
    GameObject* old = selected_.get();
    if (old == go)
        return;
    // Set before OnDeselect runs, so handlers that ask for the selection see the new one.
    selected_ = go;
    if (!old)
        return;
    // Held as handles because OnDeselect may remove components. This call is also what closes an
    // open Dropdown when the press lands elsewhere.
    std::vector<Ref<Component>> handlers;
    for (auto& c : old->components())
        if (dynamic_cast<IPointerHandler*>(c.get()))
            handlers.emplace_back(c.get());
    for (const Ref<Component>& ref : handlers)
        if (Component* c = ref.get())
            dynamic_cast<IPointerHandler*>(c)->OnDeselect();
}

std::vector<PointerSample> EventSystem::ReadInput() const
{
    std::vector<PointerSample> out;
    int touches = Input::touchCount();
    // Phones report fingers; the mouse counts only when no finger is down, so an emulated mouse is not
    // seen twice.
    if (touches > 0)
    {
        for (int i = 0; i < touches; ++i)
        {
            Touch t = Input::GetTouch(i);
            bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            // An ended touch is reported once with down false, which makes ProcessOne release it;
            // only a canceled one loses its click.
            out.push_back({t.fingerId, t.position, !ended, t.phase == TouchPhase::Canceled});
        }
        return out;
    }
    out.push_back({PointerEventData::kMouseId, Input::mousePosition(), Input::GetMouseButton(0), false});
    return out;
}

void EventSystem::AfterUpdate()
{
    if (override_)
    {
        std::vector<PointerSample> samples = std::move(*override_);
        // Cleared before Process, so the override serves one frame and one set by a handler
        // meanwhile is kept for the next.
        override_.reset();
        Process(samples);
        return;
    }
    Process(ReadInput());
}

void EventSystem::SceneUnloading()
{
    // Dropped without up or exit events. A pointer still held afterwards has no state and counts
    // as a new press.
    pointers_.clear();
    selected_ = nullptr;
    releases_.clear();
    presses_.clear();
}

void EventSystem::Process(const std::vector<PointerSample>& samples)
{
    releases_.clear();
    presses_.clear();
    for (const PointerSample& s : samples)
    {
        auto [it, added] = pointers_.try_emplace(s.pointerId);
        if (added)
        {
            // A new pointer starts at its own position, so its first delta is zero and not a jump
            // from the origin.
            it->second.data.pointerId = s.pointerId;
            it->second.data.position = s.position;
        }
        ProcessOne(it->second, s);
    }
    // Pointers no longer reported (a lifted finger the system dropped) end without a click.
    for (auto it = pointers_.begin(); it != pointers_.end();)
    {
        bool present = false;
        for (const PointerSample& s : samples)
            present = present || s.pointerId == it->first;
        if (present)
        {
            ++it;
            continue;
        }
        // A pointer that vanished while held is released as canceled: its widget gets up but no
        // click.
        if (it->second.down)
            Release(it->second, nullptr, true);
        // For a finger Release has already sent the exit and emptied hovered, so this sends
        // nothing more; the mouse still needs it.
        SendPointerEvent(it->second.hovered.get(), kPointerExit, it->second.data);
        it = pointers_.erase(it);
    }
}

void EventSystem::ProcessOne(PointerState& state, const PointerSample& s)
{
    PointerEventData& e = state.data;
    // Taken before position is overwritten, as it needs last frame's point.
    e.delta = s.position - e.position;
    e.position = s.position;
    GameObject* hit = Raycast(s.position);

    // A finger that is not touching hovers nothing.
    bool hovering = s.pointerId == PointerEventData::kMouseId || s.down;
    // A lifted finger gets null here, so its widget receives exit before the up and click that
    // Release sends.
    GameObject* enter = hovering ? FindPointerHandler(hit, kPointerEnter) : nullptr;
    if (enter != state.hovered.get())
    {
        SendPointerEvent(state.hovered.get(), kPointerExit, e);
        state.hovered = enter;
        SendPointerEvent(enter, kPointerEnter, e);
    }

    if (s.down && !state.down)
    {
        state.down = true;
        e.pressed = true;
        e.pressPosition = s.position;
        presses_.push_back(s.position);
        GameObject* press = FindPointerHandler(hit, kPointerDown);
        GameObject* click = FindPointerHandler(hit, kPointerClick);
        e.pointerPress = press ? press : click;
        // A press on no handler passes null, which clears the selection.
        Select(e.pointerPress.get());
        state.pressTarget = press;
        state.clickTarget = click;
        state.dragTarget = FindPointerHandler(hit, kPointerDrag);
        state.clickEligible = click != nullptr;
        SendPointerEvent(press, kPointerDown, e);
        // Dragging starts with the next sample at the earliest.
        return;
    }
    if (s.down && state.down)
    {
        if (e.delta != Vector2::zero())
        {
            GameObject* drag = state.dragTarget.get();
            // For a button inside a scroll view, a press at (100, 100) still clicks after moving
            // to (100, 108) but not after (100, 112), even if the pointer comes back. A widget
            // that takes both drag and click keeps its click.
            if (drag && drag != state.clickTarget.get() &&
                Vector2::Distance(e.position, e.pressPosition) > kDragCancelsClickPixels)
                state.clickEligible = false;
            SendPointerEvent(drag, kPointerDrag, e);
        }
        return;
    }
    if (!s.down && state.down)
        Release(state, hit, s.canceled);
}

void EventSystem::Release(PointerState& state, GameObject* hit, bool canceled)
{
    PointerEventData& e = state.data;
    state.down = false;
    e.pressed = false;
    // Recorded even when no widget was pressed, because GUI::Button decides from these two points
    // alone.
    releases_.push_back({e.pressPosition, e.position, canceled});
    SendPointerEvent(state.pressTarget.get(), kPointerUp, e);
    // Read after the up event, whose handlers may have destroyed the object.
    GameObject* click = state.clickTarget.get();
    // The release must climb to the same click handler as the press, so letting go over a button's
    // child still counts, and over another button does not.
    if (!canceled && state.clickEligible && click && FindPointerHandler(hit, kPointerClick) == click)
        SendPointerEvent(click, kPointerClick, e);
    state.pressTarget = nullptr;
    state.clickTarget = nullptr;
    state.dragTarget = nullptr;
    e.pointerPress = nullptr;
    // A finger lifted leaves whatever it was over.
    if (e.pointerId != PointerEventData::kMouseId)
    {
        SendPointerEvent(state.hovered.get(), kPointerExit, e);
        state.hovered = nullptr;
    }
}
} // namespace engine
