#pragma once
#include <map>
#include <optional>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/runtime/RuntimeModule.h"
#include "engine/ui/PointerEventData.h"

namespace engine
{
class GameObject;
class Component;

/// One pointer's state in one frame, as read from input.
struct PointerSample
{
    int pointerId = PointerEventData::kMouseId;
    Vector2 position;
    bool down = false;
    bool canceled = false; ///< a touch the system took away: released without a click
};

/// A press that ended this frame; the immediate-mode buttons read these.
struct PointerRelease
{
    Vector2 pressPosition;
    Vector2 position;
    bool canceled = false;
};

/// Hit-tests screen points against the interface and turns the mouse's left button and touches into pointer
/// events on widgets, once a frame after Update. Top-most first: the immediate-mode buttons and windows of the
/// last pass, open dropdown lists, then canvases by sortingOrder and, inside one, later in the hierarchy.
class EventSystem : public RuntimeModule
{
  public:
    EventSystem();
    ~EventSystem() override;

    /// The installed event system; null when there is none.
    static EventSystem* current() { return current_; }

    /// Whether the mouse (pointerId -1) or the touch with that finger id is over an interface element now.
    static bool IsPointerOverGameObject(int pointerId = PointerEventData::kMouseId);
    /// Whether a screen point lies on an interface element; false without an event system.
    static bool IsPointerOverUI(Vector2 screenPoint);

    /// Objects whose raycast targets contain the point, top-most first (immediate-mode rectangles block
    /// without an object).
    std::vector<GameObject*> RaycastAll(Vector2 screenPoint) const;
    /// Top-most object at the point; null when none (or an immediate-mode rectangle covers it).
    GameObject* Raycast(Vector2 screenPoint) const;
    bool HitsInterface(Vector2 screenPoint) const;

    GameObject* currentSelectedGameObject() const;
    /// Presses that ended this frame.
    const std::vector<PointerRelease>& releasesThisFrame() const { return releases_; }
    /// Presses that began this frame.
    const std::vector<Vector2>& pressesThisFrame() const { return presses_; }

    /// Runs one frame of pointer events for these samples (a pointer missing from the list is gone).
    void Process(const std::vector<PointerSample>& samples);
    /// Replaces what input says for the next frame; for tests without an input module.
    void OverridePointers(std::vector<PointerSample> samples) { override_ = std::move(samples); }

    void AfterUpdate() override;
    void SceneUnloading() override;

  private:
    struct PointerState
    {
        PointerEventData data;
        Ref<GameObject> hovered;
        Ref<GameObject> pressTarget;
        Ref<GameObject> clickTarget;
        Ref<GameObject> dragTarget;
        bool down = false;
        bool clickEligible = false;
    };

    void ProcessOne(PointerState& state, const PointerSample& sample);
    void Release(PointerState& state, GameObject* hit, bool canceled);
    void Select(GameObject* go);
    std::vector<PointerSample> ReadInput() const;

    static inline EventSystem* current_ = nullptr;
    std::map<int, PointerState> pointers_;
    Ref<GameObject> selected_;
    std::vector<PointerRelease> releases_;
    std::vector<Vector2> presses_;
    std::optional<std::vector<PointerSample>> override_;
};

/// Calls every handler of that kind on the object.
void SendPointerEvent(GameObject* go, PointerEventMask kind, const PointerEventData& e);
/// The object itself or the nearest parent with an active handler of that kind.
GameObject* FindPointerHandler(GameObject* go, PointerEventMask kind);
} // namespace engine
