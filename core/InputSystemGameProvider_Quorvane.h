#pragma once
#include <memory>

#include "core/QuorvaneInputActions.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

/// Makes the shared input-action set when the scene is created, keeps it enabled while this component is,
/// and copies the on-foot actions into plain values each frame.
class InputSystemGameProvider_Quorvane : public engine::Behaviour
{
    ENGINE_COMPONENT(InputSystemGameProvider_Quorvane, engine::Behaviour)
  public:
    static inline engine::Ref<InputSystemGameProvider_Quorvane> Instance;
    /// The last set made; cleared when the hub that made it goes.
    static inline std::shared_ptr<QuorvaneInputActions> quorvaneInputActions;

    engine::Vector2 Walk() const { return _walk; }
    bool Sprint() const { return _sprint; }
    bool Jump() const { return _jump; }
    bool getWeapon() const { return _getWeapon; }
    bool shotWeapon() const { return _shotWeapon; }
    bool reloadWeapon() const { return _reloadWeapon; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    std::shared_ptr<QuorvaneInputActions> made_;
    engine::Vector2 _walk;
    bool _sprint = false;
    bool _jump = false;
    bool _getWeapon = false;
    bool _shotWeapon = false;
    bool _reloadWeapon = false;
};
