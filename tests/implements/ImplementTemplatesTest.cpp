// The tractors' hitch modules with the map's trailer and mounted plough, as the content has them.
#include <cmath>
#include <functional>

#include "core/ProductTransfer.h"
#include "engine/physics/WheelCollider.h"
#include "engine/ui/Toast.h"
#include "implements/FixedImplementsQuorvane.h"
#include "implements/HitchModule.h"
#include "implements/HitchPoints.h"
#include "implements/SiloDeploy.h"
#include "implements/SiloManager.h"
#include "implements/TrailerImplementStats.h"
#include "implements/Trailler_Quorvane.h"
#include "tests/vehicles/VehicleFixture.h"

namespace implements_test
{
using namespace vehicles_test;

// Shared setup for the coupling tests. Pair spawns a tractor, lets it settle, drops an implement
// behind the chosen pin and waits until the hitch trigger reports it; the tests then call
// AutoAttachDetach and wait in EaseIn. The helpers record failures with EXPECT and return null, so
// a test has to ASSERT the returned pointer before using it or the out parameters.
class ImplementTemplatesTest : public VehicleFixture
{
  protected:
    /// The implement template dropped with its coupling point 0.3 m behind the tractor's, level with it.
    HitchPoints* Behind(SimpleVehicleController* tractor, const std::string& name, Transform* pin)
    {
        auto tpl = Resources::Load<Template>("templates/" + name);
        EXPECT_NE(tpl, nullptr) << name;
        if (!tpl)
            return nullptr;
        // The template's root goes to this spot, so the root itself serves as the coupling point.
        // The 0.05 m is added along world up, so the implement starts slightly above the pin.
        const Vector3 at = pin->position() - tractor->transform()->forward() * 0.3f + Vector3(0, 0.05f, 0);
        GameObject* g = Instantiate(*tpl, at, tractor->transform()->rotation());
        return g->GetComponent<HitchPoints>();
    }
    static HitchModule* ModuleOf(SimpleVehicleController* tractor)
    {
        return tractor->GetComponentInChildren<HitchModule>(true);
    }
    /// The tractor parked on the ground with the implement dropped behind it, by the trigger's reach.
    HitchPoints* Pair(const char* tractorName, const std::string& implement, bool fixedPoint,
                      SimpleVehicleController*& tractor, HitchModule*& module)
    {
        // Tractor and module come back through the reference parameters. Both are null until
        // found, so an early return leaves the later one as the caller initialised it.
        tractor = Spawn(tractorName, {0, 0.3f, 0});
        EXPECT_NE(tractor, nullptr);
        if (!tractor)
            return nullptr;
        module = ModuleOf(tractor);
        EXPECT_NE(module, nullptr);
        if (!module)
            return nullptr;
        // The tractor spawns 0.3 m up and has to come to rest first: Behind reads the pin's
        // position once, and a pin still moving would put the implement in the wrong place.
        Seconds(1.0f);
        HitchPoints* point =
            Behind(tractor, implement, fixedPoint ? module->hitchFixedPos.get() : module->hitchJointPos.get());
        // Time for the implement to land and for the trigger to notice it; the check of root below
        // depends on this wait.
        Seconds(1.5f);
        EXPECT_NE(point, nullptr);
        if (point)
        {
            EXPECT_EQ(point->root.get(), module) << "the coupling point is in the trigger";
        }
        return point;
    }
    bool EaseIn(HitchModule* m)
    {
        // Bounded at 300 steps so a coupling that never finishes gives false instead of hanging
        // the test.
        for (int i = 0; i < 300 && m->isHitchingInProgress; ++i)
            Steps(1);
        return !m->isHitchingInProgress;
    }
};

TEST_F(ImplementTemplatesTest, EachTractorTowsTheTrailerAwayAndLeavesItOnItsStand)
{
    Ground();
    for (const char* name : {"Trator_4x2", "Trator_4x4"})
    {
        SCOPED_TRACE(name);
        SimpleVehicleController* tractor = nullptr;
        HitchModule* module = nullptr;
        // Passing false picks hitchJointPos, the pin for towed implements; the plough test passes
        // true for hitchFixedPos.
        HitchPoints* trailer = Pair(name, "Carreta_Graos", false, tractor, module);
        ASSERT_NE(trailer, nullptr);
        auto* face = trailer->GetComponent<Trailler_Quorvane>();
        EXPECT_LT(Vector3::Angle(trailer->transform()->up(), Vector3::up()), 6.0f) << "it stands on wheels and leg";
        EXPECT_TRUE(module->iconHitch->activeSelf());

        // One call serves both ways: here it couples, and the same call further down uncouples.
        module->AutoAttachDetach();
        Steps(1);
        EXPECT_EQ(Toast::current(), std::string(name) + " conectado ao módulo Hitch Module");
        EXPECT_EQ(Toast::pendingCount(), 1) << "the trailer's own toast waits behind the tractor's";
        ASSERT_TRUE(EaseIn(module));
        EXPECT_EQ(face->controller.get(), tractor);
        EXPECT_FALSE(trailer->stand->activeSelf());
        // Taken after the easing, so the distance checked later comes from towing and not from the
        // pull onto the pin.
        const float startZ = trailer->transform()->position().z;
        Enter(tractor);
        Key(KeyCode::W, true);
        Seconds(6.0f);
        Key(KeyCode::W, false);
        Seconds(3.0f);
        EXPECT_GT(trailer->transform()->position().z - startZ, 3.0f) << "towed along";
        // The trailer's root is its eye, so this distance is the gap at the coupling after driving
        // and rolling out.
        EXPECT_LT(Vector3::Distance(trailer->transform()->position(), module->hitchJointPos->position()), 0.1f);
        for (const Wheel& w : face->wheels)
            EXPECT_LT(Vector3::Distance(w.visual->position(), w.collider->transform()->position()), 0.3f);
        Leave(tractor);
        Seconds(0.5f);

        // No step runs between this call and the checks after it, so uncoupling has to clear the
        // flag and the controller and lower the stand within the call. Coupling, in contrast,
        // eases in over several steps.
        module->AutoAttachDetach();
        EXPECT_FALSE(module->isHitched);
        EXPECT_EQ(face->controller.get(), nullptr);
        EXPECT_TRUE(trailer->stand->activeSelf());
        // Measured right after release, so the 0.3 m limit covers the whole settling onto the
        // stand as well as any rolling away.
        const Vector3 left = trailer->transform()->position();
        Seconds(3.0f);
        EXPECT_LT(Vector3::Distance(trailer->transform()->position(), left), 0.3f) << "it stays parked";
        EXPECT_LT(Vector3::Angle(trailer->transform()->up(), Vector3::up()), 6.0f);
        Destroy(trailer->gameObject());
        Destroy(tractor->gameObject());
        // The next tractor spawns at the same spot, so the old pair is given a step to go away
        // first.
        Steps(1);
    }
}

TEST_F(ImplementTemplatesTest, TheMountedPloughRidesOnTheLinkageParkedOrDriven)
{
    Ground();
    for (const char* name : {"Trator_4x2", "Trator_4x4"})
    {
        SCOPED_TRACE(name);
        SimpleVehicleController* tractor = nullptr;
        HitchModule* module = nullptr;
        Transform* linkage = nullptr;
        HitchPoints* plough = Pair(name, "Arado_Discos", true, tractor, module);
        ASSERT_NE(plough, nullptr);
        // The linkage belongs to the tractor and starts inactive. Coupling activates it, and it
        // remains active after uncoupling, as the check near the end expects.
        linkage = tractor->thirdPoint.get();
        ASSERT_NE(linkage, nullptr);
        EXPECT_FALSE(linkage->gameObject()->activeSelf()) << "no linkage drawn before the first implement";
        auto* face = plough->GetComponent<FixedImplementsQuorvane>();

        module->AutoAttachDetach();
        ASSERT_TRUE(EaseIn(module));
        EXPECT_TRUE(face->hitched);
        EXPECT_EQ(face->controller.get(), tractor);
        // The plough has no Rigidbody of its own while mounted and has one again once released, so
        // a pointer to it must not be kept across a coupling; the test fetches it anew each time.
        EXPECT_EQ(plough->GetComponent<Rigidbody>(), nullptr) << "it rides in the tractor's body";
        Steps(2);
        // Run once parked and once with the throttle still held. The limits are tight because the
        // linkage should take the pose of thirdPointPos exactly, not drift after it.
        auto onLinkage = [&]
        {
            EXPECT_TRUE(linkage->gameObject()->activeInHierarchy());
            EXPECT_LT(Vector3::Distance(linkage->position(), face->thirdPointPos->position()), 1e-4f);
            EXPECT_LT(Quaternion::Angle(linkage->rotation(), face->thirdPointPos->rotation()), 0.01f);
        };
        onLinkage(); // parked
        const float startZ = plough->transform()->position().z;
        Enter(tractor);
        Key(KeyCode::W, true);
        Seconds(6.0f);
        EXPECT_GT(plough->transform()->position().z - startZ, 3.0f) << "carried along";
        EXPECT_LT(Vector3::Angle(tractor->transform()->up(), Vector3::up()), 5.0f) << "the tractor keeps its balance";
        onLinkage();
        Key(KeyCode::W, false);
        Seconds(3.0f);
        Leave(tractor);
        Seconds(0.5f);

        module->AutoAttachDetach();
        EXPECT_FALSE(face->hitched);
        EXPECT_EQ(face->controller.get(), nullptr);
        Seconds(2.0f);
        EXPECT_TRUE(linkage->gameObject()->activeSelf()) << "the linkage stays where it was left";
        // ASSERT here, because the next line dereferences the body.
        ASSERT_NE(plough->GetComponent<Rigidbody>(), nullptr);
        EXPECT_EQ(plough->GetComponent<Rigidbody>()->mass, 450.0f);
        EXPECT_LT(Vector3::Angle(plough->transform()->up(), Vector3::up()), 15.0f) << "set down on its stand";
        // Nothing is moved before this call, so it also shows that the released plough still lies
        // within the trigger's reach. isHitched is read at once, without EaseIn, since the flag
        // does not wait for the easing to end.
        module->AutoAttachDetach();
        EXPECT_TRUE(module->isHitched) << "picked up again from its stand";
        Destroy(plough->gameObject());
        Destroy(tractor->gameObject());
        Steps(1);
    }
}

// The modded trailer (its body imported from a .glb, its face added by the mod loader) as a tractor meets it:
// the hitch holds its eye on the drawbar pin while it trails behind, and product comes in through the transfer
// helper, which refuses another product once it holds corn.
TEST_F(ImplementTemplatesTest, TheModdedTrailerCouplesTrailsAndTakesOnlyItsOwnProduct)
{
    Ground();
    SimpleVehicleController* tractor = nullptr;
    HitchModule* module = nullptr;
    HitchPoints* point = Pair("Trator_4x2", "Carreta_Mod", false, tractor, module);
    ASSERT_NE(point, nullptr);
    GameObject* g = point->gameObject();
    // HitchPoints is there as soon as the template is instantiated, but this component arrives
    // later, so it is polled for instead of read straight away.
    ASSERT_TRUE(Until([g] { return g->GetComponent<Trailler_Quorvane>() != nullptr; }, 6.0f)) << "the mod face";
    auto* face = g->GetComponent<Trailler_Quorvane>();
    // The "Modelo" child must already exist, as it is dereferenced unchecked; what is awaited is
    // the imported model appearing beneath it.
    ASSERT_TRUE(Until([g] { return g->transform()->Find("Modelo")->childCount() > 0; }, 6.0f)) << "its model";
    ASSERT_TRUE(face->IsContainer());

    module->AutoAttachDetach();
    ASSERT_TRUE(EaseIn(module));
    EXPECT_TRUE(module->isHitched);
    EXPECT_EQ(face->controller.get(), tractor);
    EXPECT_FALSE(point->stand->activeSelf()) << "the stand goes up";
    const Vector3 start = g->transform()->position();
    Enter(tractor);
    Key(KeyCode::W, true);
    EXPECT_TRUE(Until([&] { return g->transform()->position().z - start.z > 4.0f; }, 24.0f)) << "towed along";
    Key(KeyCode::W, false);
    Key(KeyCode::S, true);
    // Brakes until nearly still. The result is not checked, so running out of time here does not
    // fail the test by itself.
    Until([&] { return tractor->currentSpeed < 0.3f; }, 12.0f);
    Key(KeyCode::S, false);
    EXPECT_LT(Vector3::Distance(g->transform()->position(), module->hitchJointPos->position()), 0.1f)
        << "the eye stays on the pin";
    // Takes a point 4 m behind the eye into the tractor's space. In a straight line its x is near
    // 0 and its z is -4 plus the eye's own negative offset; a trailer folded to 90 degrees would
    // put it near x = 4 or -4 and fail both checks.
    const Vector3 back = tractor->transform()->InverseTransformPoint(g->transform()->TransformPoint({0, 0, -4}));
    EXPECT_LT(back.z, -4.0f) << "it trails behind the tractor";
    EXPECT_LT(std::fabs(back.x), 0.5f);
    for (const Wheel& w : face->wheels)
        EXPECT_LT(Vector3::Distance(w.visual->position(), w.collider->transform()->position()), 0.3f);
    Leave(tractor);

    // A reference to the trailer's live stock, so each pour below shows up in it without fetching
    // it again.
    SeedType& load = *face->Stats()->seedType;
    SeedType tank;
    tank.seedName = "Milho";
    tank.seedStock = 800.0f;
    struct Case
    {
        const char* what;
        std::function<TransferResult()> pour;
        TransferStatus status;
        float moved;
        float left; ///< the trailer's corn after it
    };
    // The cases share load and tank and must run in this order. The first pour leaves 800 - 500 =
    // 300 in the tank. Both soy cases are refused and leave the trailer at 500. The last asks for
    // 1000 but gets the 300 remaining, which makes 800.
    const Case cases[] = {
        {"the combine's corn", [&] { return face->TakeFrom(tank, 500.0f, TransferRoutes::CombineToTrailer); },
         TransferStatus::Moved, 500.0f, 500.0f},
        {"soy on top", [&] { return face->StockUp("Soja", 200.0f, TransferRoutes::CombineToTrailer); },
         TransferStatus::OtherProduct, 0.0f, 500.0f},
        {"soy from a silo", [&] { return face->StockUp("Soja", 50.0f, TransferRoutes::SiloToTrailer); },
         TransferStatus::OtherProduct, 0.0f, 500.0f},
        {"the rest of the corn", [&] { return face->TakeFrom(tank, 1000.0f, TransferRoutes::CombineToTrailer); },
         TransferStatus::Moved, 300.0f, 800.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const TransferResult r = c.pour();
        EXPECT_EQ(r.status, c.status);
        EXPECT_FLOAT_EQ(r.moved, c.moved);
        EXPECT_EQ(ProductName(load), "Milho");
        EXPECT_FLOAT_EQ(load.seedStock, c.left);
    }
    // The corn pours took 500 + 300 = 800, all the tank had. The soy went through StockUp, which
    // names a product and has no sender, so it never touches the tank.
    EXPECT_FLOAT_EQ(tank.seedStock, 0.0f) << "the sender gives only what the trailer took";
}

// A silo's bay knows a trailer only by a collider tagged "Trailer": every shipped container trailer has one,
// so parked over the bay it opens the silo to it, and taken away it closes it again.
TEST_F(ImplementTemplatesTest, EveryContainerTrailerIsSeenByASilosBayComingAndGoing)
{
    Ground();
    // One silo and one bay serve all three trailers, so each has to be seen leaving before the
    // next arrives.
    auto* silo = GameObject::Create("Silo")->AddComponent<SiloManager>();
    GameObject* bay = GameObject::Create("Bica");
    bay->transform()->SetPosition({0, 1.3f, 0});
    auto* box = bay->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {4, 2.5f, 6};
    bay->AddComponent<SiloDeploy>()->SiloManager = silo;
    for (const char* name : {"Carreta_Graos", "Carreta_Forragem", "Carreta_Mod"})
    {
        SCOPED_TRACE(name);
        auto tpl = Resources::Load<Template>(std::string("templates/") + name);
        ASSERT_NE(tpl, nullptr);
        // Starts 30 m to the side, well outside the 4 m wide box, so the bay can only notice it
        // after the move below.
        GameObject* g = Instantiate(*tpl, Vector3{30, 0.6f, 0}, Quaternion::identity());
        // The modded trailer gets its face from the mod loader once it has started.
        ASSERT_TRUE(Until([g] { return g->GetComponent<Trailler_Quorvane>() != nullptr; }, 12.0f));
        auto* face = g->GetComponent<Trailler_Quorvane>();
        ASSERT_TRUE(face->IsContainer());
        // Parked with its bed over the bay (the bed's middle is 3.7 m behind the eye).
        g->transform()->SetPosition({0, 0.6f, 3.7f});
        // With the eye at z = 3.7 the bed's middle lies at 3.7 - 3.7 = 0, the bay's own position.
        EXPECT_TRUE(Until([&] { return silo->trailerToStockDown.get() == face; }, 12.0f)) << "the bay sees it come in";
        const std::string toast = std::string("Implemento ") + name + ", abra o aplicativo do silo!";
        EXPECT_TRUE(Until([&] { return Toast::current() == toast; }, 12.0f)) << Toast::current();
        g->transform()->SetPosition({30, 0.6f, 0});
        // Checked before Destroy, so it is the trailer's departure that clears the reference and
        // not its destruction.
        EXPECT_TRUE(Until([&] { return !silo->trailerToStockDown; }, 12.0f)) << "and go";
        Destroy(g);
        Steps(1);
    }
}
} // namespace implements_test
