/*
 * Couples box implements to box tractors, steps the physics, and checks the state of both sides at
 * each stage: in range, easing in, coupled and uncoupled. A point must first lie in a module's
 * trigger for a few steps, since that is what links the two; a press on the point then goes
 * through this link and toggles the coupling. The journal shared by all listeners is cleared
 * before each phase, so its text gives exactly the calls of that phase in their order. Checks on
 * joints follow at least one step after uncoupling, once their removal has taken effect.
 */
#include "implements/HitchModule.h"

#include "engine/physics/FixedJoint.h"
#include "engine/scene/Scene.h"
#include "tests/implements/HitchFixture.h"

namespace implements_test
{
// Adds only the press, which goes through the point and not the module, so it also tests that the
// point knows the module it belongs to.
class HitchModuleTest : public HitchFixture
{
  protected:
    /// The interact press on the point's hitch collider, as the farmer's ray makes it.
    static void Press(HitchPoints* point)
    {
        // If no module has taken the point, the press stops here with a failure instead of calling
        // through a null pointer. It leaves only this helper, not the test.
        ASSERT_NE(point->root.get(), nullptr);
        point->root->AutoAttachDetach();
    }
};

// Takes each coupling type through the whole cycle in a scene of its own: found, pressed, eased
// in, held, released. What is shared is checked outside the switch, what each type leaves on the
// bodies inside it.
TEST_F(HitchModuleTest, EachTypeCouplesWithinItsReachAndTheSamePressUncouplesIt)
{
    using T = HitchPoints::HitchType;
    struct Case
    {
        T type;
        float reach; // how close the eye ends to the pin
    };
    // The allowed gap shows how each type holds: a joint may give by 5 cm, a weld by 1 cm, and a
    // parented implement has to sit on the point.
    for (const Case& c : {Case{T::ConfigJoint, 0.05f}, Case{T::Fixed, 0.01f}, Case{T::Parent, 0.0001f}})
    {
        SCOPED_TRACE(static_cast<int>(c.type));
        Fresh();
        HitchModule* module = Tractor("Tractor");
        // The pin is at z = -2.5 and the trigger reaches 0.8 m either way, from -3.3 to -1.7, so
        // an eye at -3.1 is inside.
        HitchPoints* point = Implement("Carreta", -3.1f, c.type); // 0.6 m short of the pin
        Rigidbody* tractorBody = module->GetComponentInParent<Rigidbody>();
        Rigidbody* implementBody = point->rigidbodyTarget.get();
        Steps(5);
        // Copied now because the Parent type removes the implement's body while it is coupled,
        // leaving nothing to compare with later.
        const Vector3 startCom = implementBody->centerOfMass();
        const Vector3 tractorCom = tractorBody->centerOfMass();
        ASSERT_EQ(module->hitchPoint.get(), point);
        EXPECT_TRUE(module->iconHitch->activeSelf());
        EXPECT_NEAR(startCom.z, -2.0f, 1e-3f);
        EXPECT_NEAR(point->centerOfMass.z, -2.0f, 1e-3f) << "read from the body at start";

        Press(point);
        ASSERT_TRUE(module->isHitched);
        EXPECT_TRUE(module->isHitchingInProgress);
        EXPECT_FALSE(point->stand->activeSelf());
        EXPECT_FALSE(module->iconHitch->activeSelf());
        // The tractor's listeners come before the implement's, and each one is told once.
        EXPECT_EQ(HeardText(),
                  "Tractor1+Hitch Module Tractor2+Hitch Module Carreta1+Hitch Module Carreta2+Hitch Module");
        Steps(1);
        Press(point); // still easing in: ignored
        EXPECT_TRUE(module->isHitched);

        ASSERT_TRUE(EaseIn(module));
        // Time for the joint or weld to settle under physics, after the easing has stopped moving
        // the implement.
        Seconds(0.5f);
        const Vector3 pin = module->hitchFixedPos->position();
        EXPECT_LT(Vector3::Distance(point->transform()->position(), pin), c.reach);
        EXPECT_EQ(tractorBody->drag, 0.0f) << "the tractor's own body is never damped";
        switch (c.type)
        {
        case T::ConfigJoint:
            EXPECT_TRUE(module->joint->gameObject()->activeSelf());
            EXPECT_EQ(module->joint->connectedBody.get(), implementBody);
            EXPECT_EQ(implementBody->drag, 0.0f) << "a towed body is not damped";
            break;
        case T::Fixed:
            EXPECT_EQ(point->GetComponents<FixedJoint>().size(), 1u);
            EXPECT_FALSE(implementBody->isKinematic);
            EXPECT_EQ(implementBody->drag, 0.0f) << "a towed body is not damped";
            break;
        case T::Parent:
            EXPECT_EQ(point->GetComponent<Rigidbody>(), nullptr);
            EXPECT_EQ(point->transform()->parent(), module->hitchFixedPos.get());
            // Without a body of its own, the implement's colliders now belong to the tractor's
            // body.
            EXPECT_EQ(point->GetComponentInChildren<BoxCollider>()->attachedRigidbody(), tractorBody);
            EXPECT_EQ(tractorBody->centerOfMass(), tractorCom) << "the colliders bring no mass";
            break;
        }

        Heard().clear();
        Press(point);
        Steps(1);
        EXPECT_FALSE(module->isHitched);
        EXPECT_TRUE(point->stand->activeSelf());
        EXPECT_EQ(HeardText(),
                  "Tractor1-Hitch Module Tractor2-Hitch Module Carreta1-Hitch Module Carreta2-Hitch Module");
        // Read again from the point: after a Parent coupling this is a new body, and the pointer
        // taken at the start must not be used.
        Rigidbody* after = point->rigidbodyTarget.get();
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->drag, 0.0f);
        EXPECT_EQ(after->angularDrag, 0.05f);
        EXPECT_FALSE(after->isKinematic);
        EXPECT_EQ(point->GetComponent<FixedJoint>(), nullptr);
        EXPECT_FALSE(module->joint->gameObject()->activeSelf());
        EXPECT_EQ(module->joint->connectedBody.get(), nullptr);
        EXPECT_EQ(point->transform()->parent(), nullptr);
        EXPECT_FALSE(tractorBody->centerOfMassIsSet());
        if (c.type == T::Parent)
        {
            // The new body has to get back the mass and the centre of mass of the one that was
            // removed, or the implement would behave differently after its first coupling.
            EXPECT_EQ(after->mass, 400.0f);
            EXPECT_NEAR(after->centerOfMass().z, startCom.z, 1e-4f);
            EXPECT_NEAR(after->centerOfMass().y, startCom.y, 1e-4f);
        }
    }
}

// The eye starts exactly on the pin, so there is no distance to cover. The weld must still wait
// for the easing to end, with the body kinematic until then.
TEST_F(HitchModuleTest, AFixedCouplingWeldsOnceWhenTheEasingEnds)
{
    HitchModule* module = Tractor("Tractor");
    HitchPoints* point = Implement("Grade", -2.5f, HitchPoints::HitchType::Fixed); // already on the point
    Steps(5);
    Press(point);
    EXPECT_TRUE(point->rigidbodyTarget->isKinematic);
    EXPECT_EQ(point->GetComponent<FixedJoint>(), nullptr) << "no weld before the easing has run";
    ASSERT_TRUE(EaseIn(module));
    EXPECT_EQ(point->GetComponents<FixedJoint>().size(), 1u);
    EXPECT_FALSE(point->rigidbodyTarget->isKinematic);
    Seconds(1.0f);
    // Still one weld a second later, so it is made once and not again on each step.
    EXPECT_EQ(point->GetComponents<FixedJoint>().size(), 1u);
    EXPECT_NEAR(point->transform()->position().y, 0.6f, 0.02f) << "held up by the weld";
}

// Leaving the trigger clears the range, the icon and the controller but keeps the link between
// point and module. A press therefore still reaches the module, which has to refuse it by checking
// the range.
TEST_F(HitchModuleTest, APointThatLeftTheTriggerIsRememberedButDoesNotCouple)
{
    HitchModule* module = Tractor("Tractor");
    HitchPoints* point = Implement("Carreta", -3.1f, HitchPoints::HitchType::Parent);
    Steps(5);
    ASSERT_TRUE(module->InRange());
    EXPECT_NE(point->controller.get(), nullptr);

    point->transform()->SetPosition({0, 0.6f, -20.0f});
    Steps(5);
    EXPECT_FALSE(module->InRange());
    EXPECT_FALSE(module->iconHitch->activeSelf());
    EXPECT_EQ(point->controller.get(), nullptr);
    EXPECT_EQ(module->hitchPoint.get(), point);
    EXPECT_EQ(point->root.get(), module);

    Press(point);
    EXPECT_FALSE(module->isHitched);
    EXPECT_TRUE(Heard().empty());
    EXPECT_TRUE(harness.LogContains("fora do alcance"));
    Seconds(1.0f);
    EXPECT_NEAR(point->transform()->position().z, -20.0f, 0.05f) << "not drawn across the map";

    // Back in the trigger the same press works, so the refusal left nothing behind that blocks
    // coupling.
    point->transform()->SetPosition({0, 0.6f, -3.1f});
    Steps(5);
    Press(point);
    EXPECT_TRUE(module->isHitched);
}

// The module and the point find each other as usual; what is lacking is a vehicle controller above
// the module.
TEST_F(HitchModuleTest, AFixedWeldWithNoTractorIsRefusedWithALogLine)
{
    HitchModule* module = Tractor("Cart", 0.0f, false); // a module on something that nobody drives
    HitchPoints* point = Implement("Grade", -3.0f, HitchPoints::HitchType::Fixed);
    Steps(5);
    ASSERT_EQ(module->hitchPoint.get(), point);
    Press(point);
    EXPECT_FALSE(module->isHitched);
    // A refused implement must not be left kinematic, as it would then hang where it is instead of
    // obeying physics.
    EXPECT_FALSE(point->rigidbodyTarget->isKinematic);
    EXPECT_TRUE(harness.LogContains("Engate fixo recusado"));
}

// Six combinations: each type, removed from either end. Removal cannot wait as an ordinary
// uncouple does, because the machine is about to disappear.
TEST_F(HitchModuleTest, SellingOrRemovingEitherMachineUncouplesEvenWhileEasingIn)
{
    using T = HitchPoints::HitchType;
    for (bool removeImplement : {true, false})
        for (T type : {T::ConfigJoint, T::Fixed, T::Parent})
        {
            SCOPED_TRACE(std::to_string(removeImplement) + " " + std::to_string(static_cast<int>(type)));
            Fresh();
            HitchModule* module = Tractor("Tractor");
            HitchPoints* point = Implement("Carreta", -3.1f, type);
            Steps(5);
            Press(point);
            // A single step, so the easing has begun but is far from its end.
            Steps(1);
            ASSERT_TRUE(module->isHitchingInProgress);
            module->Detach();
            ASSERT_TRUE(module->isHitched) << "an ordinary uncouple waits for the easing";

            GameObject* tractor = module->GetComponentInParent<Rigidbody>()->gameObject();
            // Works from whichever machine is given: the implement carries the point, the tractor
            // carries the module, and both must lead to the same coupling.
            HitchModule::DetachMachine(removeImplement ? *point->gameObject() : *tractor);
            EXPECT_FALSE(module->isHitched);
            EXPECT_EQ(point->transform()->parent(), nullptr);
            // Matters most for the Parent type, whose body has to exist again as soon as the call
            // returns.
            ASSERT_NE(point->rigidbodyTarget.get(), nullptr);
            EXPECT_FALSE(point->rigidbodyTarget->isKinematic);
            Steps(1);
            EXPECT_EQ(point->GetComponent<FixedJoint>(), nullptr);
        }
}

// Here nobody uncouples first. The module has to notice that its implement is gone, switch its
// joint off and be ready for the next one at the same place.
TEST_F(HitchModuleTest, AnImplementDestroyedWhileCoupledFreesTheModule)
{
    HitchModule* module = Tractor("Tractor");
    HitchPoints* first = Implement("Carreta", -3.1f, HitchPoints::HitchType::ConfigJoint);
    Steps(5);
    Press(first);
    ASSERT_TRUE(EaseIn(module));
    Destroy(first->gameObject());
    Steps(2);
    EXPECT_FALSE(module->isHitched);
    EXPECT_FALSE(module->joint->gameObject()->activeSelf());

    HitchPoints* other = Implement("Outra", -3.1f, HitchPoints::HitchType::ConfigJoint);
    Steps(5);
    ASSERT_EQ(module->hitchPoint.get(), other);
    Press(other);
    EXPECT_TRUE(module->isHitched);
}

// Tractor, trailer and a second implement in a row. The controller must travel down the chain when
// the front couples and be taken away again when it uncouples, while the rear coupling itself
// stays.
TEST_F(HitchModuleTest, AChainIsDrivenByTheFrontTractorAndLosesItWhenTheFrontUncouples)
{
    HitchModule* front = Tractor("Tractor");
    HitchPoints* trailer = Implement("Carreta", -3.1f, HitchPoints::HitchType::ConfigJoint);
    // The trailer's own rear module, 6 m behind its eye.
    HitchModule* rear = Module(trailer->transform(), "Rear Module", {0, 0, -6.0f});
    // The rear module starts at -3.1 - 6 = -9.1. Once the trailer has been drawn 0.6 m forward it
    // stands at -8.5, and its trigger, from -9.3 to -7.7, still holds this eye.
    HitchPoints* second = Implement("Grade", -9.0f, HitchPoints::HitchType::ConfigJoint);
    SimpleVehicleController* tractor = front->GetComponentInParent<SimpleVehicleController>();
    Steps(5);
    ASSERT_EQ(rear->hitchPoint.get(), second);
    EXPECT_EQ(rear->controller.get(), nullptr);

    Press(trailer);
    ASSERT_TRUE(EaseIn(front));
    Heard().clear();
    Press(second);
    EXPECT_EQ(rear->controller.get(), tractor);
    EXPECT_EQ(second->controller.get(), tractor);
    // The tractor hears of a coupling further back, but the trailer between them does not.
    EXPECT_EQ(HeardText(), "Tractor1+Rear Module Tractor2+Rear Module Grade1+Rear Module Grade2+Rear Module");
    ASSERT_TRUE(EaseIn(rear));

    Heard().clear();
    Press(trailer);
    EXPECT_EQ(second->controller.get(), nullptr) << "a stale front tractor would still drive it";
    EXPECT_EQ(rear->controller.get(), nullptr);
    // The second implement is told that it lost its tractor although it is still hitched. The
    // tractor hears only of its own module.
    EXPECT_EQ(HeardText(), "Tractor1-Hitch Module Tractor2-Hitch Module Carreta1-Hitch Module Carreta2-Hitch Module "
                           "Grade1-Rear Module Grade2-Rear Module");
    EXPECT_TRUE(rear->isHitched) << "still on the trailer's drawbar";

    // Coupling the front again gives the second implement its tractor back without a press on the
    // rear coupling.
    Press(trailer);
    EXPECT_EQ(second->controller.get(), tractor);
}

TEST_F(HitchModuleTest, APointCoupledToOneModuleIsNotTakenByAnother)
{
    HitchModule* first = Tractor("Tractor");
    HitchPoints* point = Implement("Carreta", -3.1f, HitchPoints::HitchType::ConfigJoint);
    Steps(5);
    Press(point);
    ASSERT_TRUE(EaseIn(first));
    // The new pin lies at -0.6 - 2.5 = -3.1 and its trigger spans -3.9 to -2.3, so the eye, drawn
    // to -2.5, is inside both triggers.
    HitchModule* other = Tractor("Outro", -0.6f); // its trigger now holds the same eye
    Steps(5);
    EXPECT_EQ(point->root.get(), first);
    // The second module must not even remember the point, or a later press could be answered by
    // the wrong tractor.
    EXPECT_EQ(other->hitchPoint.get(), nullptr);
}
} // namespace implements_test
