#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/FallRescue.h"
#include "core/SavedItems.h"
#include "core/SeedType.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"

/// A loose sack of one crop's seed. Held against a planter's hopper it pours a kilogram a physics step
/// into it; emptied, it leaves the world and the save. One that falls out of the world is put back.
class SeedBag : public engine::Behaviour, public ISavedSeedBag, public FallRescue
{
    ENGINE_COMPONENT(SeedBag, engine::Behaviour)
  public:
    std::shared_ptr<SeedType> seedType = std::make_shared<SeedType>(); ///< shared with the saved record
    std::optional<std::string> guid;
    bool hasShownToast = false;
    engine::Ref<engine::Rigidbody> rb;

    static constexpr float kPourPerStep = 1.0f;

    static void Reflect(engine::TypeInfo<SeedBag>& type);

    void GetStartProps();
    void ResetPos();
    void SetProps();

    // ISavedSeedBag
    void ApplyRecord(const SeedLoad& record, SpawnReason reason) override;
    std::shared_ptr<SeedType> CurrentLoad() const override { return seedType; }

  protected:
    void Start() override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};
