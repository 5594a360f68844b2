#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

/// The one-line hint on screen. A hint stays `duration` seconds; a duration given with a hint stays in force
/// for the hints after it. A hint shown while another is up ends when the running count does.
class HintLabel : public engine::Behaviour
{
    ENGINE_COMPONENT(HintLabel, engine::Behaviour)
  public:
    static inline engine::Ref<HintLabel> Instance;

    engine::Ref<engine::Text> hintLabel;
    bool show = false;
    float time = 0.0f;
    float duration = 3.0f;

    static void Reflect(engine::TypeInfo<HintLabel>& type);

    void ShowHint(std::string message);
    void ShowHint(const std::string& message, float newDuration);

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};
