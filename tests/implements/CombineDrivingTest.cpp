/*
 * Spawns the combine, instantiates a grain header at its fixed hitch position, couples the two
 * through the hitch module and then holds W for six seconds. The header must be fitted before the
 * player enters, because distance, speed, tilt and header height are all judged with it on.
 */
#include <gtest/gtest.h>

#include "../vehicles/VehicleFixture.h"
#include "engine/physics/Rigidbody.h"
#include "implements/Harvest.h"
#include "implements/HitchModule.h"

namespace
{
using namespace vehicles_test;

// The combine is driven with its header on, as a player takes it to the field.
class CombineDrivingTest : public VehicleFixture
{
};

TEST_F(CombineDrivingTest, DrivesForwardWithItsHeaderCoupledAndTheHeaderRidesClearOfTheGround)
{
    Ground();
    SimpleVehicleController* car = Spawn("Colheitadeira_Graos", {0, 0.3f, 0});
    ASSERT_NE(car, nullptr);
    Seconds(1.0f);
    auto* module = car->GetComponentInChildren<HitchModule>(true);
    auto tpl = Resources::Load<Template>("templates/Plataforma_Graos");
    ASSERT_NE(tpl, nullptr);
    GameObject* header = Instantiate(*tpl, module->hitchFixedPos->position(), Quaternion::identity());
    // A kinematic body doesn't fall, so the header is still at the hitch position when the
    // coupling starts.
    header->GetComponent<Rigidbody>()->isKinematic = true;
    Steps(2);
    module->AutoAttachDetach();
    // At most 600 single steps. isHitched alone doesn't end the wait while isHitchingInProgress is
    // still set.
    for (int i = 0; i < 600 && (!module->isHitched || module->isHitchingInProgress); ++i)
        Steps(1);
    ASSERT_TRUE(module->isHitched);
    ASSERT_TRUE(car->GetComponent<Harvest>()->HeaderFitted());
    Seconds(1.0f);
    Enter(car);
    Key(KeyCode::W, true);
    Seconds(6.0f);
    EXPECT_GT(car->transform()->position().z, 1.5f) << "the header's weightless colliders do not hold it back";
    EXPECT_GT(ForwardSpeedKmh(car), 1.0f);
    EXPECT_LT(Vector3::Angle(car->transform()->up(), Vector3::up()), 5.0f) << "it stays level";
    EXPECT_GT(header->transform()->position().y, 0.5f) << "the header rides on the combine, off the ground";
    Key(KeyCode::W, false);
}
} // namespace
