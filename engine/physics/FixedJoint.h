#pragma once
#include "engine/physics/Joint.h"

namespace engine
{
/// Welds the body to the connected body (or the world) in the relative pose they have when it is built.
class FixedJoint : public Joint
{
    ENGINE_COMPONENT(FixedJoint, Joint)
  public:
    static void Reflect(TypeInfo<FixedJoint>& type);

  protected:
    std::unique_ptr<btTypedConstraint> Build(PhysicsModule& module) override;
    void Refresh(PhysicsModule&) override {}
};
} // namespace engine
