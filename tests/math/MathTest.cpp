/*
 * Pins down the conventions of the math types: left-handed axes, Euler order, angle ranges,
 * rounding and matrix composition. Rotations are mostly compared by turning a probe vector and
 * passing the result to ExpectNear, since different angle sets can describe one rotation. Each
 * test stands alone, with no shared state.
 */
#include <gtest/gtest.h>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"

using namespace engine;

namespace
{
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(QuaternionTest, AxesAreLeftHandedYUpZForward)
{
    // Yaw +90 turns forward (+Z) to right (+X); pitch +90 turns forward down; roll +90 turns right to up.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
}

TEST(QuaternionTest, EulerIsAppliedZThenXThenY)
{
    Quaternion combined = Quaternion::Euler(30, 40, 50);
    // The rightmost factor acts first, so the vector is turned 50 about Z, then 30 about X, then
    // 40 about Y.
    Quaternion byHand = Quaternion::AngleAxis(40, Vector3::up()) * Quaternion::AngleAxis(30, Vector3::right()) *
                        Quaternion::AngleAxis(50, Vector3::forward());
    Vector3 v(0.3f, -0.7f, 1.1f);
    ExpectNear(combined * v, byHand * v);
}

TEST(QuaternionTest, EulerAnglesReadBackInZeroTo360)
{
    const Vector3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {80, 350, 5}, {0, 720, 0}, {45, 180, 270}};
    for (const Vector3& e : cases)
    {
        // The angles read back may differ from those put in, as -10 and 350 are the same turn, so
        // only their range and their effect on a probe are checked.
        Vector3 back = Quaternion::Euler(e).eulerAngles();
        for (float c : {back.x, back.y, back.z})
        {
            EXPECT_GE(c, 0.0f);
            EXPECT_LT(c, 360.0f);
        }
        Vector3 probe(0.2f, 0.5f, 1.0f);
        ExpectNear(Quaternion::Euler(back) * probe, Quaternion::Euler(e) * probe);
    }
}

TEST(QuaternionTest, LookRotationSlerpAndRotateTowards)
{
    Quaternion look = Quaternion::LookRotation({1, 0, 0});
    ExpectNear(look * Vector3::forward(), Vector3::right());
    Quaternion half = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(half.eulerAngles().y, 45.0f, 1e-3f);
    Quaternion step = Quaternion::RotateTowards(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 10.0f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), step), 10.0f, 1e-2f);
}

TEST(MathfTest, AngleAndStepHelpers)
{
    // The short way round wins: 350 to 10 is +20 across the wrap, not -340.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    // A step of 3 from 9 would reach 12 and is cut at the target; likewise Lerp below limits its
    // factor 2 to 1.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
}

TEST(MathfTest, RoundIsHalfToEven)
{
    const std::pair<float, float> cases[] = {{0.5f, 0},   {1.5f, 2}, {2.5f, 2}, {-0.5f, -0.0f},
                                             {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}};
    for (auto [in, out] : cases)
        EXPECT_EQ(Mathf::Round(in), out) << in;
}

TEST(MathfTest, SmoothDampReachesTargetWithoutOvershoot)
{
    float v = 0.0f, x = 0.0f;
    float prev = 0.0f;
    for (int i = 0; i < 300; ++i)
    {
        // v carries the speed from one call to the next, so it must persist over the loop, which
        // covers 5 seconds.
        x = Mathf::SmoothDamp(x, 10.0f, v, 0.3f, 1.0f / 60.0f);
        EXPECT_LE(x, 10.0f);
        EXPECT_GE(x, prev);
        prev = x;
    }
    EXPECT_NEAR(x, 10.0f, 1e-2f);
    Vector3 vel;
    Vector3 p = Vector3::SmoothDamp(Vector3::zero(), {0, 0, 5}, vel, 0.1f, 10.0f);
    ExpectNear(p, {0, 0, 5}, 1e-3f);
}

TEST(MatrixTest, TrsInverseAndPoints)
{
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    // Scale, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), the yaw turns it to (2,
    // 0, 0), and the offset gives (3, 2, 3).
    ExpectNear(m.MultiplyPoint3x4({0, 0, 1}), {3, 2, 3});
    ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4({0.5f, -1, 4})), {0.5f, -1, 4});
    ExpectNear(m.lossyScale(), {2, 2, 2});
}
