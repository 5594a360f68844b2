#pragma once
#include <random>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine
{
/// A small emitter: particles leave along the object's up axis within a cone, fly, fall and fade out.
/// Drawn as camera-facing squares in the particle colour.
class ParticleSystem : public Renderer
{
    ENGINE_COMPONENT(ParticleSystem, Renderer)
  public:
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 2.0f;
    float startSpeed = 3.0f;
    float startSize = 0.3f;
    Color startColor = Color::white();
    float emissionRate = 10.0f; ///< particles per second while playing
    float gravityModifier = 0.0f;
    float coneAngle = 25.0f;  ///< degrees around the up axis
    float shapeRadius = 0.0f; ///< particles start anywhere on a disc of this radius across the up axis
    float lengthScale = 0.0f; ///< above 0: drawn stretched along their velocity, speed x lengthScale long (streaks)
    int maxParticles = 1000;
    std::uint32_t seed = 1; ///< fixed seed: the same run gives the same particles

    static void Reflect(TypeInfo<ParticleSystem>& type);

    void Play();
    /// Stops emitting; living particles run out their lifetime.
    void Stop();
    void Clear() { particles_.clear(); }
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Advances the simulation by dt seconds (Update calls it with the frame time).
    void Simulate(float dt);

    bool facesCamera() const override { return true; }
    bool BuildFacing(const Vector3& cameraPosition, Mesh& out) const override;
    Bounds bounds() const override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    struct Particle
    {
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
        Color color;
    };
    std::vector<Particle> particles_;
    std::minstd_rand rng_{1};
    bool playing_ = false;
    bool emitting_ = false;
    float elapsed_ = 0.0f;
    float emitDebt_ = 0.0f;
};
} // namespace engine
