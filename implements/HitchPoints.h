#pragma once
#include "engine/content/RefCodec.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Component.h"

class HitchModule;
class SimpleVehicleController;

/// The implement side of a coupling, on the implement's root object: its origin is the point that a
/// tractor's hitch module draws onto its own. The hitch collider ("Hitch" tag) is a child of that object.
class HitchPoints : public engine::Behaviour
{
    ENGINE_COMPONENT(HitchPoints, engine::Behaviour)
  public:
    /// Saved as its number.
    enum class HitchType
    {
        ConfigJoint = 0, ///< a configurable joint on the tractor pulls the implement
        Fixed = 1,       ///< eased onto the tractor's point while kinematic, then welded
        Parent = 2,      ///< loses its own body and rides as part of the tractor's
    };

    engine::Ref<engine::Rigidbody> rigidbodyTarget;
    engine::Ref<engine::GameObject> stand; ///< parking leg, hidden while coupled
    engine::Ref<HitchModule> root;         ///< the module that last found this point
    float mass = 350.0f;
    engine::Vector3 centerOfMass;
    engine::PersistentEvent onAttach;
    engine::PersistentEvent onDetach;
    engine::Ref<SimpleVehicleController> controller; ///< the tractor, while in a module's range or coupled
    HitchType hitchType = HitchType::ConfigJoint;

    static void Reflect(engine::TypeInfo<HitchPoints>& type);

  protected:
    void Start() override;
    void OnDestroy() override;
};

template <> struct engine::EnumTraits<HitchPoints::HitchType>
{
    static constexpr bool kDefined = true;
    static constexpr bool kSaveAsNumber = true;
    static constexpr std::pair<HitchPoints::HitchType, const char*> kEntries[] = {
        {HitchPoints::HitchType::ConfigJoint, "ConfigJoint"},
        {HitchPoints::HitchType::Fixed, "Fixed"},
        {HitchPoints::HitchType::Parent, "Parent"}};
};
