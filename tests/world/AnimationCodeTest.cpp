/*
 * Tests the component that turns, moves or scales an object between two values over a duration.
 * The fixture hangs it on a door pitched to -90 degrees, its closed pose, and moves time on in
 * fixed frames of 1/60 second. AnimationPlay without an argument flips isOpen and heads for the
 * matching end, while the form with a bool goes to the given end and leaves isOpen alone.
 */
#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "engine/testing/Harness.h"
#include "vehicles/CarEffects.h"
#include "world/AnimationCode.h"

using namespace engine;

namespace
{
class AnimationCodeTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        RegisterGameTypes();
        h.NewScene("Props");
        door = GameObject::Create("Door");
        door->transform()->SetLocalEulerAngles({-90, 0, 0});
        anim = door->AddComponent<AnimationCode>();
        h.Step(1);
    }
    // Compares rotations as a single angle, because different Euler triples can describe the same
    // rotation.
    float AngleTo(const Vector3& euler) const
    {
        return Quaternion::Angle(door->transform()->localRotation(), Quaternion::Euler(euler));
    }
    // Rounds to the nearest whole frame: 0.55 seconds is 33 frames. After the 30 of the first half
    // second that makes 63, just past a one-second move.
    void Seconds(float s) { h.Step(static_cast<int>(s * 60.0f + 0.5f), 1.0f / 60.0f); }

    engine::testing::Harness h;
    GameObject* door = nullptr;
    AnimationCode* anim = nullptr;
};

TEST_F(AnimationCodeTest, ADefaultDoorOpensAndClosesInOneSecondEach)
{
    EXPECT_FALSE(anim->isOpen);
    anim->AnimationPlay();
    EXPECT_TRUE(anim->isOpen);
    Seconds(0.5f);
    // The door turns 60 degrees in 60 frames, so the tolerance of 1.5 degrees allows about one and
    // a half frames.
    EXPECT_NEAR(AngleTo({-120, 0, 0}), 0.0f, 1.5f) << "half way";
    Seconds(0.55f);
    EXPECT_LT(AngleTo({-150, 0, 0}), 0.01f);
    anim->AnimationPlay();
    EXPECT_FALSE(anim->isOpen);
    Seconds(1.05f);
    EXPECT_LT(AngleTo({-90, 0, 0}), 0.01f);
}

TEST_F(AnimationCodeTest, TwoTogglesWithinADurationEndAtTheLaterState)
{
    anim->AnimationPlay(); // open
    Seconds(0.3f);
    anim->AnimationPlay(); // close, while the opening still runs
    // Longer than either move, so an opening that was still running would have had time to
    // overwrite the closed pose.
    Seconds(1.5f);
    EXPECT_FALSE(anim->isOpen);
    EXPECT_LT(AngleTo({-90, 0, 0}), 0.01f);
}

TEST_F(AnimationCodeTest, PlayingToAStateLeavesTheToggleAloneAndZeroDurationIsImmediate)
{
    anim->duration = 0.0f;
    anim->AnimationPlay(true);
    EXPECT_FALSE(anim->isOpen);
    EXPECT_LT(AngleTo({-150, 0, 0}), 0.01f) << "set within the call";
}

TEST_F(AnimationCodeTest, PositionAndScaleMovesBlendInAStraightLine)
{
    anim->transformType = AnimationCode::TransformType::Position;
    anim->minValue = {0, 0, 0};
    anim->maxValue = {0, 4, 0};
    anim->duration = 2.0f;
    anim->AnimationPlay();
    Seconds(1.0f);
    EXPECT_NEAR(door->transform()->localPosition().y, 2.0f, 0.05f);
    Seconds(1.1f);
    EXPECT_EQ(door->transform()->localPosition(), Vector3(0, 4, 0));

    anim->transformType = AnimationCode::TransformType::Scale;
    // minValue is still zero from the position move, so the scale grows from nothing to this
    // value.
    anim->maxValue = {1, 0.1f, 1};
    anim->AnimationPlay(true);
    Seconds(2.1f);
    EXPECT_EQ(door->transform()->localScale(), Vector3(1, 0.1f, 1));
}

TEST_F(AnimationCodeTest, ImplementHintsPlayThroughTheVehicleEffects)
{
    auto* fx = GameObject::Create("Tractor")->AddComponent<CarEffects>();
    fx->animationsFixedHint.push_back(anim);
    anim->duration = 0.0f;
    // The effects pass the state on with the bool form, which is why isOpen is still false at the
    // end.
    fx->PlayAnimationsFixedsHint(true);
    EXPECT_LT(AngleTo({-150, 0, 0}), 0.01f);
    fx->PlayAnimationsFixedsHint(false);
    EXPECT_LT(AngleTo({-90, 0, 0}), 0.01f);
    EXPECT_FALSE(anim->isOpen);
}
} // namespace
