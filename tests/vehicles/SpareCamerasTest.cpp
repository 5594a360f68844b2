/*
 * Loads a test scene with a car and several cameras, and checks how each camera script places,
 * turns or zooms its object. The tests find their camera by scene path, give it a target or
 * touches, step the harness and compare the resulting transform. The cable rule is also checked
 * alone, as a static function.
 */
#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/input/InputModule.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "vehicles/CameraController.h"
#include "vehicles/CameraFollow.h"
#include "vehicles/CameraLookAtTarget.h"
#include "vehicles/ExtraVehicleTypes.h"
#include "vehicles/VehicleCamera.h"

using namespace engine;

namespace
{
class SpareCamerasTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        RegisterExtraVehicleTypes();
        Scene& scene = h.NewScene();
        ASSERT_TRUE(LoadSceneFile(scene, "scenes/tests/gear_lever_and_cameras.json"));
        h.Step();
        car = GameObject::Find("/Car");
        ASSERT_NE(car, nullptr);
    }
    // Gives null when the path or the component is missing, so the tests assert the result before
    // they use it.
    template <class T> T* On(const char* path)
    {
        GameObject* go = GameObject::Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    engine::testing::Harness h;
    GameObject* car = nullptr;
};

TEST_F(SpareCamerasTest, TheCableGoalStopsAtTheCableLength)
{
    const std::tuple<Vector3, Vector3> cases[] = {
        {{10, 0, 0}, {5, 0, 0}}, // farther than the cable: on the line, 5 m out
        {{3, 0, 0}, {0, 0, 0}},  // within: the anchor itself
        {{0, 0, -8}, {0, 0, -5}},
    };
    for (const auto& [camera, goal] : cases)
    {
        Vector3 got = CameraFollow::CableGoal(camera, {0, 0, 0}, 5.0f);
        EXPECT_NEAR((got - goal).magnitude(), 0.0f, 1e-5f);
    }
}

TEST_F(SpareCamerasTest, CableCameraClosesInAndFacesTheCar)
{
    auto* cam = On<CameraFollow>("/CableCamera");
    ASSERT_NE(cam, nullptr);
    h.StepSeconds(5.0f);
    // The cable is fastened 1 m above the car's origin, not at the origin itself.
    Vector3 anchor = car->transform()->position() + Vector3{0, 1, 0};
    EXPECT_NEAR((cam->transform()->position() - anchor).magnitude(), 5.0f, 0.05f);
    Vector3 toAnchor = (anchor - cam->transform()->position()).normalized();
    // A dot product of 0.99 allows about 8 degrees between the view and the anchor.
    EXPECT_GT(Vector3::Dot(cam->transform()->forward(), toAnchor), 0.99f);
}

TEST_F(SpareCamerasTest, VehicleCameraZoomIsClamped)
{
    auto* cam = On<VehicleCamera>("/Main Camera");
    ASSERT_NE(cam, nullptr);
    auto* input = h.runtime().GetModule<InputModule>();
    ASSERT_NE(input, nullptr);
    // Two fingers pinching inward zoom out, far past the limit.
    input->InjectTouch(0, TouchPhase::Began, {0, 300});
    input->InjectTouch(1, TouchPhase::Began, {2000, 300});
    // A frame with both fingers resting gives the pinch a starting spacing of 2000 px.
    h.Step();
    input->InjectTouch(0, TouchPhase::Moved, {950, 300}); // 1900 px closer: 5 + 38 m before the clamp
    input->InjectTouch(1, TouchPhase::Moved, {1050, 300});
    // Both moves were injected before this step, so they count as one pinch from 2000 to 100 px.
    h.Step();
    EXPECT_EQ(cam->distance, cam->maxZoom);
    // Spreading from 100 to 3000 px at 0.02 m per pixel would take off 58 m, well past the near
    // limit.
    input->InjectTouch(0, TouchPhase::Moved, {0, 300});
    input->InjectTouch(1, TouchPhase::Moved, {3000, 300});
    h.Step();
    EXPECT_EQ(cam->distance, cam->minZoom);
    cam->SetTarget(car);
    // The camera is given the car but follows its camera_view child.
    EXPECT_EQ(cam->target.get(), car->transform()->Find("camera_view"));
}

TEST_F(SpareCamerasTest, LookAtTurnsToTheTargetAndBack)
{
    auto* cam = On<CameraLookAtTarget>("/TurningCamera");
    ASSERT_NE(cam, nullptr);
    // Kept before the turn, as the rotation that the way back must reach.
    Quaternion start = cam->transform()->rotation();
    cam->LookAtTarget(car->transform());
    h.StepSeconds(10.0f);
    // The flag must clear on arrival; ten seconds are ample for the turn.
    EXPECT_FALSE(cam->rotatingToTarget);
    Quaternion facing = Quaternion::LookRotation(car->transform()->position() - cam->transform()->position());
    EXPECT_LT(Quaternion::Angle(cam->transform()->rotation(), facing), 0.01f);
    cam->ReturnToInitialView();
    h.StepSeconds(10.0f);
    EXPECT_FALSE(cam->returningToInitialRotation);
    EXPECT_LT(Quaternion::Angle(cam->transform()->rotation(), start), 0.01f);
}

TEST_F(SpareCamerasTest, RigTargetTurnsFromTwoValues)
{
    auto* rig = On<CameraController>("/Rig");
    ASSERT_NE(rig, nullptr);
    rig->ChangeZoom({0.25f, 1.0f});
    Quaternion want = Quaternion::Euler(45.0f, 90.0f, 0.0f);
    // The pair gives a pitch of 45 and a yaw of 90 degrees. Rotations are compared by the angle
    // between them, because different Euler angles can describe the same one.
    EXPECT_LT(Quaternion::Angle(rig->_virtual->rotation(), want), 0.01f);
}
} // namespace
