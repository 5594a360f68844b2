#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HitFilter.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/scene/Layers.h"

namespace engine
{
using detail::Access;
using detail::Actor;

namespace
{
constexpr int kSubsteps = 5;
constexpr float kMinLongSpeed = 0.5f; // m/s: keeps slip ratios finite near standstill
constexpr float kMinLatSpeed = 0.5f;
constexpr float kStickySpeed = 0.15f; // m/s: below it an undriven tyre holds its patch

/// The ground under a wheel: anything solid whose layer meets the wheel's, except its own body.
struct GroundRay : btCollisionWorld::ClosestRayResultCallback, detail::HitFilter
{
    GroundRay(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
    Collider* collider = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Passes(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        int child, tri;
        Collider* c = Accept(r.m_collisionObject, r.m_localShapeInfo, child, tri);
        if (!c)
            return m_closestHitFraction;
        collider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

float SignOf(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }
} // namespace

void JointSpring::Reflect(TypeInfo<JointSpring>& type)
{
    type.Field("spring", &JointSpring::spring)
        .Field("damper", &JointSpring::damper)
        .Field("targetPosition", &JointSpring::targetPosition);
}

std::vector<float> ShareWheelLoad(const std::vector<Vector2>& offsets, float mass)
{
    // The shares nearest to even that sum to the mass and put its centre at the origin: the even split
    // corrected along the wheels' own spread (about their mean point, so the sum stays the mass).
    const std::size_t n = offsets.size();
    std::vector<float> out(n, n ? mass / static_cast<float>(n) : 0.0f);
    if (n < 2)
        return out;
    double mx = 0, mz = 0;
    for (const Vector2& o : offsets)
    {
        mx += o.x;
        mz += o.y;
    }
    mx /= static_cast<double>(n);
    mz /= static_cast<double>(n);
    double sxx = 0, szz = 0, sxz = 0;
    for (const Vector2& o : offsets)
    {
        sxx += (o.x - mx) * (o.x - mx);
        szz += (o.y - mz) * (o.y - mz);
        sxz += (o.x - mx) * (o.y - mz);
    }
    // Wheels standing on one line (a single axle, a row) take no moment about it: that is left to the stand
    // or the hitch. Nearly on one line counts too, or the few millimetres a rocking axle moves its feet
    // would throw the whole weight from one tyre to the other.
    constexpr double kMinSpread = 0.1 * 0.1; // m², the variance of the feet along a direction
    const double half = 0.5 * (sxx + szz);
    const double dev = std::sqrt(0.25 * (sxx - szz) * (sxx - szz) + sxz * sxz);
    const double eig[2] = {half + dev, half - dev};
    double dir[2][2];
    if (std::fabs(sxz) > 1e-12)
        for (int k = 0; k < 2; ++k)
        {
            double ex = eig[k] - szz, ez = sxz;
            double len = std::sqrt(ex * ex + ez * ez);
            dir[k][0] = ex / len;
            dir[k][1] = ez / len;
        }
    else
    {
        const bool xFirst = sxx >= szz;
        dir[0][0] = xFirst ? 1.0 : 0.0;
        dir[0][1] = xFirst ? 0.0 : 1.0;
        dir[1][0] = -dir[0][1];
        dir[1][1] = dir[0][0];
    }
    // The correction along each direction the wheels spread out in moves the balance point to the centre.
    double gx = 0, gz = 0;
    for (int k = 0; k < 2; ++k)
        if (eig[k] > kMinSpread * static_cast<double>(n))
        {
            double along = -(mx * dir[k][0] + mz * dir[k][1]) * mass / eig[k];
            gx += along * dir[k][0];
            gz += along * dir[k][1];
        }
    const double even = mass / static_cast<double>(n);
    // A centre of mass outside the wheels cannot be balanced: the far wheels carry nothing.
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        double w = std::max(0.0, even + gx * (offsets[i].x - mx) + gz * (offsets[i].y - mz));
        out[i] = static_cast<float>(w);
        sum += w;
    }
    if (sum <= 0)
        return std::vector<float>(n, static_cast<float>(even));
    for (float& w : out)
        w = static_cast<float>(w * mass / sum);
    return out;
}

WheelCollider::WheelCollider() = default;
WheelCollider::~WheelCollider()
{
    if (registered_)
        if (PhysicsModule* m = PhysicsModule::Get())
            m->Remove(this);
}

void WheelCollider::Reflect(TypeInfo<WheelCollider>& type)
{
    type.Field("center", &WheelCollider::center)
        .Field("radius", &WheelCollider::radius)
        .Field("mass", &WheelCollider::mass)
        .Field("wheelDampingRate", &WheelCollider::wheelDampingRate)
        .Field("suspensionDistance", &WheelCollider::suspensionDistance)
        .Field("forceAppPointDistance", &WheelCollider::forceAppPointDistance)
        .Field("suspensionSpring", &WheelCollider::suspensionSpring)
        .Field("forwardFriction", &WheelCollider::forwardFriction)
        .Field("sidewaysFriction", &WheelCollider::sidewaysFriction)
        .Field("motorTorque", &WheelCollider::motorTorque)
        .Field("brakeTorque", &WheelCollider::brakeTorque)
        .Field("steerAngle", &WheelCollider::steerAngle);
}

void WheelCollider::OnEnable()
{
    if (PhysicsModule* m = PhysicsModule::Get())
    {
        m->Add(this);
        registered_ = true;
    }
}
void WheelCollider::OnDisable()
{
    ClearContact();
    if (PhysicsModule* m = PhysicsModule::Get())
        m->Remove(this);
    registered_ = false;
}
void WheelCollider::OnDestroy() { OnDisable(); }
void WheelCollider::OnTransformParentChanged() { body_ = nullptr; }

float WheelCollider::rpm() const { return omega_ * 60.0f / (2.0f * Mathf::PI); }
float WheelCollider::rotationSpeed() const { return omega_ * Mathf::Rad2Deg; }

bool WheelCollider::GetGroundHit(WheelHit& hit) const
{
    if (!grounded_ || !isActiveAndEnabled())
        return false;
    hit = hit_;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const
{
    const Transform* t = transform();
    Quaternion rot = t->rotation();
    Vector3 up = rot * Vector3::up();
    float travel = std::max(0.0f, suspensionDistance);
    position = t->TransformPoint(center) - up * (travel - compression_);
    rotation =
        rot * Quaternion::AngleAxis(steerAngle, Vector3::up()) * Quaternion::AngleAxis(spinAngle_, Vector3::right());
}

Vector3 WheelCollider::FootPoint() const
{
    if (grounded_)
        return hit_.point;
    const Transform* t = transform();
    Vector3 up = t->rotation() * Vector3::up();
    return t->TransformPoint(center) - up * (std::max(0.0f, suspensionDistance) + std::max(radius, 1e-3f));
}

void WheelCollider::ClearContact()
{
    grounded_ = false;
    hit_ = WheelHit{};
    compression_ = 0.0f;
}

bool WheelCollider::Driven() const { return std::fabs(motorTorque) > std::max(0.0f, brakeTorque); }

void WheelCollider::Simulate(PhysicsModule& module, float dt, float sprungMass, bool parked, float damperEase)
{
    Rigidbody* rb = isActiveAndEnabled() ? GetComponentInParent<Rigidbody>() : nullptr;
    body_ = rb;
    if (!rb || rb->isKinematic || !Access::Of(*rb).registered || !Access::Of(*rb).inWorld)
    {
        ClearContact();
        return;
    }
    btRigidBody& body = *Access::Of(*rb).body;
    if (!body.isActive())
    {
        // A resting car stays asleep until something asks it to move.
        if (motorTorque == 0.0f)
        {
            omega_ = 0.0f;
            return;
        }
        body.activate(true);
    }
    sprungMass_ = sprungMass;
    const Transform* t = transform();
    Quaternion rot = t->rotation();
    Vector3 up = rot * Vector3::up();
    Vector3 hard = t->TransformPoint(center);
    float r = std::max(radius, 1e-3f);
    float travel = std::max(0.0f, suspensionDistance);
    float castLength = travel + r;
    float inertia = 0.5f * std::max(mass, 1e-3f) * r * r;
    float h = dt / static_cast<float>(kSubsteps);

    btVector3 from = bt::ToBt(hard), to = bt::ToBt(hard - up * castLength);
    GroundRay ray(from, to);
    ray.module = &module;
    ray.ignoreBody = rb;
    ray.mask = detail::HitFilter::CollidingWith(gameObject()->layer);
    module.world().rayTest(from, to, ray);
    Vector3 n = ray.hasHit() ? bt::FromBt(ray.m_hitNormalWorld).normalized() : Vector3{};
    if (!ray.hasHit() || !ray.collider || Vector3::Dot(n, up) < 0.1f)
    {
        // In the air: only the motor, the brake and the bearing act on the spin.
        ClearContact();
        for (int i = 0; i < kSubsteps; ++i)
        {
            omega_ += h / inertia * (motorTorque - wheelDampingRate * omega_);
            float b = std::max(0.0f, brakeTorque) * h / inertia;
            omega_ = std::fabs(omega_) <= b ? 0.0f : omega_ - SignOf(omega_) * b;
        }
        spinAngle_ = std::fmod(spinAngle_ + omega_ * dt * Mathf::Rad2Deg, 360.0f);
        return;
    }
    Vector3 p = bt::FromBt(ray.m_hitPointWorld);
    float distance = ray.m_closestHitFraction * castLength;
    compression_ = Mathf::Clamp(castLength - distance, 0.0f, travel);

    // Velocities relative to the ground body (if it moves).
    btVector3 comWorld = body.getCenterOfMassPosition();
    Rigidbody* groundBody = ray.collider->attachedRigidbody();
    btRigidBody* ground =
        groundBody && Access::Of(*groundBody).registered ? Access::Of(*groundBody).body.get() : nullptr;
    auto groundVelocity = [&](const Vector3& at)
    {
        return ground ? bt::FromBt(ground->getVelocityInLocalPoint(bt::ToBt(at) - ground->getCenterOfMassPosition()))
                      : Vector3{};
    };
    Vector3 vHard = bt::FromBt(body.getVelocityInLocalPoint(bt::ToBt(hard) - comWorld)) - groundVelocity(hard);
    Vector3 vContact = bt::FromBt(body.getVelocityInLocalPoint(bt::ToBt(p) - comWorld)) - groundVelocity(p);

    // Suspension: carries the sprung weight at the target position, plus spring and damper about it.
    Vector3 gravity = bt::FromBt(body.getGravity());
    float g = gravity.magnitude();
    float compressionRate = -Vector3::Dot(vHard, up);
    float rest = Mathf::Clamp01(suspensionSpring.targetPosition) * travel;
    float load = sprungMass * g + suspensionSpring.spring * (compression_ - rest) +
                 suspensionSpring.damper * damperEase * compressionRate;
    load = std::max(0.0f, load);

    // Contact frame.
    Vector3 heading = rot * (Quaternion::AngleAxis(steerAngle, Vector3::up()) * Vector3::forward());
    Vector3 fwd = (heading - n * Vector3::Dot(heading, n)).normalized();
    if (fwd == Vector3{})
        fwd = Vector3::Cross(rot * Vector3::right(), n).normalized();
    Vector3 side = Vector3::Cross(n, fwd);
    float vx = Vector3::Dot(vContact, fwd);
    float vy = Vector3::Dot(vContact, side);

    // The wheels of a vehicle that nothing drives hold their patches at a crawl like static friction: each
    // cancels the slide and the pull of gravity along the ground, within its grip, so a parked vehicle neither
    // creeps nor rolls off.
    Vector3 vPlanar = vContact - n * Vector3::Dot(vContact, n);
    bool sticky = parked && vPlanar.magnitude() < kStickySpeed;

    // The mass the tyre moves when it pushes along a direction at the contact: the body turns as well as
    // slides (the contact sits below the centre of mass), and each wheel does its share of the body's work.
    float mEff = std::max(sprungMass, 1.0f);
    btVector3 arm = bt::ToBt(p) - comWorld;
    auto massAlong = [&](const Vector3& dir)
    {
        btVector3 lever = arm.cross(bt::ToBt(dir));
        float turn = lever.dot(body.getInvInertiaTensorWorld() * lever);
        return mEff / (1.0f + turn / std::max(body.getInvMass(), 1e-9f));
    };
    float mFwd = massAlong(fwd), mSide = massAlong(side);

    // Spin: each substep solves the new spin against the tyre force it produces (bisection between free spin
    // and rolling), so stiff grip stays stable at the fixed step. The linear part is capped at the force that
    // would stop the slip within one step, which keeps a standing car from rocking.
    float den = std::max(std::fabs(vx), kMinLongSpeed);
    float slope = std::min(load * forwardFriction.InitialSlope() / den, mFwd / dt);
    float k = h / inertia;
    auto tyre = [&](float w)
    {
        float slip = w * r - vx;
        float grip = std::min(slope * std::fabs(slip), forwardFriction.Evaluate(std::fabs(slip) / den) * load);
        return SignOf(slip) * grip;
    };
    auto solve = [&](float torque)
    {
        float free = omega_ + k * torque;
        float lo = std::min(free, vx / r), hi = std::max(free, vx / r);
        float fLo = lo - free + k * r * tyre(lo);
        for (int it = 0; it < 18; ++it)
        {
            float mid = 0.5f * (lo + hi);
            float fMid = mid - free + k * r * tyre(mid);
            if ((fMid > 0.0f) == (fLo > 0.0f))
            {
                lo = mid;
                fLo = fMid;
            }
            else
                hi = mid;
        }
        return 0.5f * (lo + hi);
    };
    float fxSum = 0.0f;
    float brake = std::max(0.0f, brakeTorque);
    for (int i = 0; i < kSubsteps && !sticky; ++i)
    {
        float drive = motorTorque - wheelDampingRate * omega_;
        float w = solve(drive);
        if (brake > 0.0f)
        {
            // The brake opposes the spin and can hold the wheel still, never turn it backwards.
            float dir = omega_ != 0.0f ? SignOf(omega_) : SignOf(w);
            float braked = dir == 0.0f ? 0.0f : solve(drive - dir * brake);
            w = (dir == 0.0f || SignOf(braked) != dir) ? 0.0f : braked;
        }
        omega_ = w;
        fxSum += tyre(w);
    }
    float fx = fxSum / static_cast<float>(kSubsteps);
    float alpha = std::atan2(vy, std::max(std::fabs(vx), kMinLatSpeed));
    float fy = -SignOf(vy) * std::min(sidewaysFriction.Evaluate(std::fabs(alpha)) * load, mSide * std::fabs(vy) / dt);
    if (sticky)
    {
        Vector3 pull = (gravity - n * Vector3::Dot(gravity, n)) * mEff;
        fx = -mFwd * vx / dt - Vector3::Dot(pull, fwd);
        fy = -mSide * vy / dt - Vector3::Dot(pull, side);
        omega_ = brake > 0.0f ? 0.0f : vx / r;
    }
    // Friction ellipse: spinning or locked tyres lose side grip.
    float fxMax = std::max(1e-3f, forwardFriction.extremumValue * forwardFriction.stiffness * load);
    float fyMax = std::max(1e-3f, sidewaysFriction.extremumValue * sidewaysFriction.stiffness * load);
    float e = (fx / fxMax) * (fx / fxMax) + (fy / fyMax) * (fy / fyMax);
    if (e > 1.0f)
    {
        float s = 1.0f / std::sqrt(e);
        fx *= s;
        fy *= s;
    }

    // The load acts along the contact normal: along the body's up axis a pitched body would push itself.
    Vector3 force = n * load + fwd * fx + side * fy;
    Vector3 at = p + up * forceAppPointDistance;
    body.applyForce(bt::ToBt(force), bt::ToBt(at) - comWorld);
    if (ground && !groundBody->isKinematic)
    {
        ground->applyForce(bt::ToBt(-force), bt::ToBt(p) - ground->getCenterOfMassPosition());
        ground->activate(true);
    }

    grounded_ = true;
    hit_.point = p;
    hit_.normal = n;
    hit_.forwardDir = fwd;
    hit_.sidewaysDir = side;
    hit_.force = load;
    hit_.forwardSlip = -(omega_ * r - vx) / den;
    hit_.sidewaysSlip = alpha;
    hit_.collider = ray.collider;
    spinAngle_ = std::fmod(spinAngle_ + omega_ * dt * Mathf::Rad2Deg, 360.0f);
}
} // namespace engine
