#pragma once

class HitchModule;

/// A component that hears when a hitch module couples or uncouples the machine it sits on. The module tells
/// every such component of the tractor's object, then of the implement's object, in component order.
class IHitchConnectable
{
  public:
    virtual ~IHitchConnectable() = default;
    virtual void OnHitchConnected(HitchModule& module) = 0;
    virtual void OnHitchDisconnected(HitchModule& module) = 0;
};
