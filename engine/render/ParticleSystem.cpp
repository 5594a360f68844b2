/*
 * Simulates particles in world space and turns them into camera-facing geometry. Update passes the
 * frame time to Simulate, which moves the living particles, removes the expired ones and then
 * emits new ones; BuildFacing and bounds read the resulting list. Two flags carry the state:
 * playing_ means the system is running, emitting_ that it still adds particles. After Stop, or at
 * the end of an unlooped duration, playing_ stays set until the list is empty.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/render/LineRenderer.h"
#include "engine/render/Shader.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"

namespace engine
{
void ParticleSystem::Reflect(TypeInfo<ParticleSystem>& type)
{
    type.Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("lengthScale", &ParticleSystem::lengthScale)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("seed", &ParticleSystem::seed)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop);
}

void ParticleSystem::Awake()
{
    // A seed of 0 gives the same sequence as 1.
    rng_.seed(seed ? seed : 1);
    // Without a material of its own a system draws with the shared particle material.
    if (!sharedMaterial())
    {
        // Made once, when the first system without a material wakes, and then shared, so a change
        // to it shows in each system that uses it.
        static const std::shared_ptr<Material> kDefault = []
        {
            auto m = std::make_shared<Material>(Shader::kParticles);
            m->name = "Default-Particle";
            m->renderQueue = 3000;
            return m;
        }();
        SetSharedMaterial(kDefault);
    }
}

void ParticleSystem::OnEnable()
{
    Renderer::OnEnable();
    // A system that was still playing when disabled carries on with its clock and emission debt
    // instead of starting over.
    if (playOnAwake && !playing_)
        Play();
}

// Restarts the clock and the emission debt but keeps the living particles.
void ParticleSystem::Play()
{
    playing_ = true;
    emitting_ = true;
    elapsed_ = 0.0f;
    emitDebt_ = 0.0f;
}

void ParticleSystem::Stop() { emitting_ = false; }

// Works whether or not the system is playing. Particles beyond maxParticles are dropped, not held
// back for later.
void ParticleSystem::Emit(int count)
{
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Vector3 origin = transform()->position();
    Quaternion rot = transform()->rotation();
    float maxTilt = Mathf::Clamp(coneAngle, 0.0f, 180.0f) * Mathf::Deg2Rad;
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i)
    {
        // The square root shifts directions toward the rim, where the cone is wider, so they do
        // not crowd round the axis. With coneAngle = 25, a draw of 0.25 gives a tilt of 12.5
        // degrees.
        float tilt = maxTilt * std::sqrt(unit(rng_));
        float turn = 2.0f * Mathf::PI * unit(rng_);
        Vector3 local(std::sin(tilt) * std::cos(turn), std::cos(tilt), std::sin(tilt) * std::sin(turn));
        Particle p;
        p.position = origin;
        if (shapeRadius > 0.0f)
        {
            float r = shapeRadius * std::sqrt(unit(rng_)), a = 2.0f * Mathf::PI * unit(rng_);
            p.position += rot * Vector3(r * std::cos(a), 0.0f, r * std::sin(a));
        }
        p.velocity = rot * local * startSpeed;
        // Kept above zero because BuildFacing divides by the lifetime.
        p.lifetime = std::max(startLifetime, 1e-3f);
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

void ParticleSystem::Simulate(float dt)
{
    if (dt <= 0.0f)
        return;
    Vector3 gravity(0, -9.81f * gravityModifier, 0);
    for (Particle& p : particles_)
    {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Survivors have age below lifetime, which keeps the fade factor in BuildFacing above 0.
    // Removal comes before emission, so it also frees room under maxParticles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_)
        return;
    if (emitting_)
    {
        elapsed_ += dt;
        if (!loop && elapsed_ >= duration)
            emitting_ = false;
        // Carries the fraction of a particle over to the next step. At a rate of 10 and dt = 0.016
        // the debt grows by 0.16, so the seventh step reaches 1.12, emits one and keeps 0.12.
        emitDebt_ += emissionRate * dt;
        int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
    }
    // A system that stopped emitting switches itself off once its last particle is gone.
    if (!emitting_ && particles_.empty())
        playing_ = false;
}

bool ParticleSystem::BuildFacing(const Vector3& cameraPosition, Mesh& out) const
{
    if (particles_.empty())
        return false;
    std::vector<Vector3> v, n;
    std::vector<Color> c;
    std::vector<Vector2> uv;
    std::vector<int> tris;
    v.reserve(particles_.size() * 4);
    for (const Particle& p : particles_)
    {
        Vector3 toCam = (cameraPosition - p.position).normalized();
        Vector3 axis = Vector3::up();
        float h = p.size * 0.5f, along = h;
        float speed = p.velocity.magnitude();
        // A streak lies along its flight and faces the camera as far as that allows.
        if (lengthScale > 0.0f && speed > 1e-4f)
        {
            axis = p.velocity / speed;
            along = std::max(h, speed * lengthScale * 0.5f);
        }
        Vector3 right = Vector3::Cross(axis, toCam);
        // The cross product vanishes when the axis points straight at the camera, for example with
        // the camera directly overhead, so a fixed direction steps in.
        right = right.sqrMagnitude() > 1e-8f ? right.normalized() : Vector3::right();
        // The corners below multiply up by h, so along / h makes the half length come out as
        // along. Example: size 0.2, speed 10 and lengthScale 0.1 give h = 0.1, along = 0.5 and a
        // streak 1 long.
        Vector3 up = lengthScale > 0.0f && speed > 1e-4f ? axis * (along / h) : Vector3::Cross(toCam, right);
        Color col = p.color;
        col.a *= 1.0f - p.age / p.lifetime; // fade out over the lifetime
        int b = static_cast<int>(v.size());
        v.insert(v.end(), {p.position - right * h - up * h, p.position - right * h + up * h,
                           p.position + right * h + up * h, p.position + right * h - up * h});
        n.insert(n.end(), {toCam, toCam, toCam, toCam});
        c.insert(c.end(), {col, col, col, col});
        uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        // Lists both windings, so the square shows from either side.
        tris.insert(tris.end(), {b, b + 1, b + 2, b, b + 2, b + 3, b, b + 2, b + 1, b, b + 3, b + 2});
    }
    out.SetVertices(std::move(v));
    out.SetNormals(std::move(n));
    out.SetColors(std::move(c));
    out.SetUV(std::move(uv));
    out.SetTriangles(std::move(tris));
    out.RecalculateBounds();
    return true;
}

Bounds ParticleSystem::bounds() const
{
    std::vector<Vector3> pts;
    pts.reserve(particles_.size() + 1);
    // The object's own position keeps the list from being empty when there are no particles.
    pts.push_back(transform()->position());
    for (const Particle& p : particles_)
        pts.push_back(p.position);
    return PointsBounds(pts, startSize);
}
} // namespace engine
