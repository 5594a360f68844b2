#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "vehicles/SkidTrack.h"

class SimpleVehicleController;

/// The driven vehicle's tyres on the ground, late in each frame while it moves: fading tracks where the
/// wheels slip or carry mud, the grass and the mud pressed under each wheel, the ground type read twice a
/// second, and from it and the rain the tyres' grip, radius, mud shells, spray and the crops flattened.
class SimpleSkidmarks : public engine::Behaviour
{
    ENGINE_COMPONENT(SimpleSkidmarks, engine::Behaviour)
  public:
    bool isActive = false;
    float frictionMultiplie = 1.0f;
    engine::Ref<SimpleVehicleController> controller;
    std::vector<engine::Ref<engine::WheelCollider>> wheels;
    std::vector<float> skidWidth{0.25f, 0.25f, 0.25f, 0.25f};
    std::vector<float> radius;
    std::vector<float> radiusMud;
    std::vector<engine::Ref<engine::MeshRenderer>> visualsMud;
    std::vector<engine::Ref<engine::ParticleSystem>> particleMud;
    std::vector<std::string> wheelsSoil;
    std::vector<float> mudscale;
    std::vector<double> checkInterval;
    float mudScaleMin = 0.92f;
    float mudScaleMax = 1.0f;
    float mudScaleSpeed = 1.5f;
    std::shared_ptr<engine::Material> skidMaterial;
    float minSlip = 0.4f;
    float markOffset = 0.02f;
    float quadLength = 0.5f;
    float fadeTime = 5.0f;
    float getWheelScale = -1.0f;

    static void Reflect(engine::TypeInfo<SimpleSkidmarks>& type);

    void SetActive(bool active) { isActive = active; }
    const SkidTrack& track() const { return track_; }
    const std::shared_ptr<engine::Mesh>& skidMesh() const { return skidMesh_; }
    engine::GameObject* skidObject() const { return skidObject_.get(); }
    /// Ground readings made since start, for tests.
    int readings() const { return readings_; }

  protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void ReadGround(std::size_t i, const engine::WheelHit& hit);
    void UpdateMudShell(std::size_t i);
    void UpdateGrip(std::size_t i);
    void RebuildMesh();
    bool hasShells() const { return !visualsMud.empty(); }
    engine::ParticleSystem* Spray(std::size_t i) const
    {
        return i < particleMud.size() ? particleMud[i].get() : nullptr;
    }

    SkidTrack track_;
    std::shared_ptr<engine::Mesh> skidMesh_;
    engine::Ref<engine::GameObject> skidObject_;
    engine::Vector3 origin_;
    bool meshDirty_ = false;
    int readings_ = 0;
    int enterListener_ = 0, exitListener_ = 0;
};
