/*
 * Checks that a part with RotateObject turns at a steady rate in degrees per second about its own
 * axis and stands still while the component is disabled. The tests run simulated time in fixed
 * steps and compare the resulting angle.
 */
#include "implements/RotateObject.h"

#include <gtest/gtest.h>

#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"

namespace implements_test
{
using namespace engine;

class RotateObjectTest : public ::testing::Test
{
  protected:
    RotateObjectTest() { harness.NewScene("Rotating"); }
    // Adding a half before the cast rounds to the nearest step: a quotient of 49.999 would
    // otherwise be cut to 49 steps and the part would end a degree short.
    void Seconds(float s) { harness.Step(static_cast<int>(s / 0.02f + 0.5f), 0.02f); }
    engine::testing::Harness harness;
};

TEST_F(RotateObjectTest, ByDefaultAPartTurnsFiftyDegreesASecondAboutItsOwnUpAxis)
{
    GameObject* reel = GameObject::Create("Reel");
    reel->transform()->SetRotation(Quaternion::Euler(0, 0, 90)); // lying on its side: local up is world -x
    auto* spin = reel->AddComponent<RotateObject>();
    EXPECT_EQ(spin->rotationSpeed, 50.0f);
    Seconds(1.0f);
    // The turn is multiplied on the right, which applies it in the part's own frame; the other
    // order would turn it about the world's up axis.
    const Quaternion expected = Quaternion::Euler(0, 0, 90) * Quaternion::Euler(0, 50, 0);
    EXPECT_LT(Quaternion::Angle(reel->transform()->rotation(), expected), 0.05f);
}

TEST_F(RotateObjectTest, ADisabledPartKeepsItsAngleAndContinuesFromThereWhenEnabled)
{
    GameObject* auger = GameObject::Create("Auger");
    auto* spin = auger->AddComponent<RotateObject>();
    spin->rotationAxis = {1, 0, 0};
    spin->rotationSpeed = 30.0f;
    Seconds(1.0f);
    spin->SetEnabled(false);
    const Quaternion held = auger->transform()->localRotation();
    Seconds(2.0f);
    EXPECT_LT(Quaternion::Angle(auger->transform()->localRotation(), held), 1e-4f);
    spin->SetEnabled(true);
    Seconds(1.0f);
    // Two enabled seconds at 30 degrees make 60; catching up on the two disabled ones would give
    // 120.
    EXPECT_LT(Quaternion::Angle(auger->transform()->localRotation(), Quaternion::Euler(60, 0, 0)), 0.05f);
}
} // namespace implements_test
