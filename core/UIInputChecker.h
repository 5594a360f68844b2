#pragma once
#include <set>

#include "engine/scene/Component.h"

/// Tells whether a touch that began on the interface is still down, so camera look can ignore it. The mouse's
/// left button counts as one more finger (id -1), so a drag begun on a widget is filtered on desktop too.
class UIInputChecker : public engine::Behaviour
{
    ENGINE_COMPONENT(UIInputChecker, engine::Behaviour)
  public:
    static inline engine::Ref<UIInputChecker> Instance;
    static inline bool clickedUI = false;
    /// Fingers whose touch began on the interface; kept for the program's life.
    static inline std::set<int> blockedFingers;

    /// Whether that touch (or, for a negative id, the mouse) lies on an interface element now.
    static bool IsPointerReallyOverUI(int fingerId);

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};
