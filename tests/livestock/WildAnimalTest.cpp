/*
 * Checks how a wild animal reacts to damage, distance, obstacles, vehicles and the pickup's bed. A
 * test spawns animals from templates, usually steps one frame so that they start and make their
 * first distance check, then steers them through their public fields and measures what they do
 * over the following frames. The random source is shared by the whole program, so a test that
 * fixes the draws puts the normal source back afterwards, and the fixture's destructor does so
 * once more.
 */
#include "livestock/WildAnimal.h"

#include <cmath>
#include <memory>
#include <string>

#include "../player/PlayerFixture.h"
#include "core/Animator.h"
#include "engine/content/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Layers.h"
#include "engine/text/Random.h"
#include "livestock/HoldAnimalTransport.h"
#include "vehicles/VehicleStats.h"

using engine::GameObject;
using engine::KeyCode;
using engine::Vector3;

namespace
{
// Distance over the ground only, so an animal settling or dropping a little does not count as
// movement.
float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The farmer on the flat yard at the origin, looking along +z; animals from the map's templates around him.
class WildAnimalTest : public PlayerFixture
{
  protected:
    WildAnimalTest()
    {
        // Wandering and the animals' own attacks draw random numbers: the same draws every run.
        engine::Random::InitState(20261230);
        harness.StepSeconds(0.5f); // on his feet
    }
    // Runs even when an ASSERT has left the test body early, so a fixed draw cannot carry over
    // into the next test.
    ~WildAnimalTest() override { engine::Random::SetSource({}); }

    // The animal faces +z, as it is placed without rotation. The scene owns it; callers only
    // borrow the pointer.
    WildAnimal* Spawn(const char* name, Vector3 at)
    {
        auto tpl = engine::Resources::Load<engine::Template>(std::string("templates/") + name);
        GameObject* g = engine::Instantiate(*tpl, at, engine::Quaternion::identity());
        return g->GetComponent<WildAnimal>();
    }
    /// Every random draw gives this value (0 is the bottom of the range, 1 its top).
    static void DrawAlways(float v)
    {
        // The product is taken in double because a float cannot hold 4294967295: it would round up
        // to 2^32, which no longer fits the result at v = 1. A v of 0.5 gives 2147483647.
        engine::Random::SetSource([v] { return static_cast<std::uint32_t>(v * 4294967295.0); });
    }
    /// Waits for the animal's next distance check.
    void NextCheck(WildAnimal* a)
    {
        // A check moves its due time forward, so a later due time shows that one has run.
        const double due = a->tempoProximaChecagem;
        harness.StepUntil([&] { return a->tempoProximaChecagem > due; });
    }
    /// Walls the animal's wander off: no decision comes while a test runs.
    static void KeepCourse(WildAnimal* a)
    {
        a->changeDirectionTime = 1e6f;
        a->directionTimer = 1e6f;
    }
};

TEST_F(WildAnimalTest, TwoHitsOfFiftyKillAndLaterHitsAreIgnored)
{
    WildAnimal* a = Spawn("Capivara", {0.0f, 0.05f, 20.0f});
    harness.Step();
    struct Hit
    {
        float health;
        bool dead;
    };
    // From 100 health: 50 left, then 0 and dead, and the third hit must leave it at 0 rather than
    // -50.
    const Hit after[] = {{50.0f, false}, {0.0f, true}, {0.0f, true}};
    for (const Hit& h : after)
    {
        a->TakeDamage(50.0f);
        EXPECT_FLOAT_EQ(a->currentHealth, h.health);
        EXPECT_EQ(a->isDead, h.dead);
    }
    // The health table alone would not show a death handled twice, so the log line and the
    // animator's trigger are counted as well.
    int deaths = 0;
    for (const auto& e : harness.log())
        deaths += e.text == "Capivara morreu!" ? 1 : 0;
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(a->animator->TriggerCount("Die"), 1);
}

TEST_F(WildAnimalTest, AHitThatDoesNotKillStartsAnAttackOnlyOnALowDrawOfAnAggressiveAnimal)
{
    struct Case
    {
        const char* animal;
        float draw;
        bool attacks;
    };
    // The boar attacks on 0.2 but not on 0.8. The capybara gets the lowest possible draw and must
    // still hold back, so its refusal cannot be down to luck. At 8 m an attack is also not dropped
    // for being too close.
    for (Case c : {Case{"Javali", 0.2f, true}, Case{"Javali", 0.8f, false}, Case{"Capivara", 0.0f, false}})
    {
        WildAnimal* a = Spawn(c.animal, {0.0f, 0.05f, 8.0f});
        a->playerDetectionRange = 0.0f; // only the hit may start an attack
        harness.Step();                 // checked: 8 m away, awake
        // Fixed only around the hit, so the frames stepped before and after it draw as usual.
        DrawAlways(c.draw);
        a->TakeDamage(10.0f);
        engine::Random::SetSource({});
        EXPECT_EQ(a->isAttacking, c.attacks) << c.animal << " draw " << c.draw;
        engine::Destroy(a->gameObject());
        // Destruction takes effect with the frame; without this step the next case's animal would
        // be spawned inside the old one.
        harness.Step();
    }
}

TEST_F(WildAnimalTest, AnAnimalFarAwaySleepsUntilACheckFindsTheFarmerWithinThirtyMetres)
{
    WildAnimal* a = Spawn("Capivara", {0.0f, 0.05f, 31.0f});
    // A long interval leaves a clear gap between the farmer's arrival and the check that notices
    // him.
    a->intervalo = 5.0f;
    harness.Step();
    ASSERT_FALSE(a->estaAtivo) << "the first frame's check finds him 31 m away";
    EXPECT_FALSE(a->animator->enabled());
    const Vector3 asleepAt = a->transform()->position();

    // He walks up to 29 m; the animal does not know until its next check.
    cc->SetEnabled(false);
    // The character controller is off during the move, so that it does not work against a position
    // set from outside. From z 2 to the animal at z 31 it is 29 m.
    farmer->transform()->SetPosition({0.0f, 1.0f, 2.0f});
    cc->SetEnabled(true);
    // Read after the farmer has moved, so it is the time of the first check that can find him
    // near.
    const double due = a->tempoProximaChecagem;
    harness.StepUntil([&] { return a->estaAtivo; });
    EXPECT_GE(engine::Time::time, due) << "woken by the check, not before it";
    EXPECT_LT(Flat(a->transform()->position(), asleepAt), 0.01f) << "a sleeping animal stays where it is";
    EXPECT_TRUE(a->animator->enabled());

    // Back beyond 30 m: the next check puts it to sleep again.
    cc->SetEnabled(false);
    // 51 m from the animal, well past the limit.
    farmer->transform()->SetPosition({0.0f, 1.0f, -20.0f});
    cc->SetEnabled(true);
    NextCheck(a);
    EXPECT_FALSE(a->estaAtivo);
    EXPECT_FALSE(a->animator->enabled());
}

TEST_F(WildAnimalTest, AShyAnimalFleesAtRunSpeedAndRaisesItsEventOnlyTheFirstTime)
{
    WildAnimal* a = Spawn("Capivara", {0.0f, 0.05f, 4.0f});
    // The listener shares ownership of the counter, so the count stays valid even if the animal
    // outlives this test's locals.
    auto fled = std::make_shared<int>(0);
    a->fleeingEvent.AddListener([fled](const engine::Variant&) { ++*fled; });
    KeepCourse(a);
    harness.Step(); // the first check: 4 m
    ASSERT_TRUE(a->isFleeing);
    for (int i = 0; i < 10; ++i)
    {
        const Vector3 before = a->transform()->position();
        harness.Step();
        const Vector3 after = a->transform()->position();
        // Run speed times one frame, measured each frame, so a single stalled or doubled step
        // would show.
        EXPECT_NEAR(Flat(after, before), 5.0f * harness.frameSeconds(), 1e-3f);
        EXPECT_GT(Flat(after, FarmerAt()), Flat(before, FarmerAt())) << "away from him";
    }
    EXPECT_EQ(*fled, 1);
    EXPECT_FLOAT_EQ(a->animator->GetFloat("Run"), 5.0f);

    // The next check finds it far enough: the flight ends. A second encounter raises nothing.
    NextCheck(a);
    EXPECT_FALSE(a->isFleeing);
    a->walkSpeed = 0.0f; // it waits for him this time
    // The farmer's position lies about 1 m above the yard; taking off 0.95 puts the animal back
    // near the ground, 3 m in front of him.
    a->transform()->SetPosition(FarmerAt() + Vector3{0.0f, -0.95f, 3.0f});
    NextCheck(a);
    harness.Step();
    EXPECT_TRUE(a->isFleeing);
    EXPECT_EQ(*fled, 1);
}

TEST_F(WildAnimalTest, AnAttackRunsAtTheFarmerAndOneStartedWithinTwoMetresEndsAtOnce)
{
    WildAnimal* near = Spawn("Javali", {0.0f, 0.05f, 1.5f});
    WildAnimal* far = Spawn("Javali", {6.0f, 0.05f, 0.0f});
    near->playerDetectionRange = far->playerDetectionRange = 0.0f; // no attack of their own
    harness.Step();
    DrawAlways(0.0f);
    near->TakeDamage(10.0f);
    far->TakeDamage(10.0f);
    engine::Random::SetSource({});
    // No frame has passed since the hit, so the attack was already given up inside TakeDamage.
    EXPECT_FALSE(near->isAttacking) << "dropped at 1.5 m";
    ASSERT_TRUE(far->isAttacking);
    const Vector3 before = far->transform()->position();
    harness.StepSeconds(0.2f);
    const float gained = Flat(before, FarmerAt()) - Flat(far->transform()->position(), FarmerAt());
    // 5 m/s for 0.2 s is 1 m nearer to him; the tolerance covers movement that comes in whole
    // steps.
    EXPECT_NEAR(gained, 5.0f * 0.2f, 0.15f) << "at run speed";
}

TEST_F(WildAnimalTest, ABumpSlowsItToATenthAndItIsBackToWalkingSpeedNineSecondsLater)
{
    WildAnimal* a = Spawn("Capivara", {0.0f, 0.05f, 12.0f});
    KeepCourse(a);
    a->moveDirection = {1.0f, 0.0f, 0.0f};
    harness.StepSeconds(0.5f);
    auto speed = [&]
    {
        const Vector3 before = a->transform()->position();
        // Measuring over a whole number of physics steps keeps the average steady; a single frame
        // may hold one step or none.
        harness.Step(12); // ten physics steps
        return Flat(a->transform()->position(), before) / (12.0f * harness.frameSeconds());
    };
    EXPECT_NEAR(speed(), 2.0f, 0.05f);

    // A fence post lands in front of it.
    GameObject* post = GameObject::Create("Fence");
    // Placed in the animal's own space, 0.9 m ahead of it, so it stands in the way whichever
    // direction the animal has turned to.
    post->transform()->SetPosition(a->transform()->TransformPoint({0.0f, 0.5f, 0.9f}));
    post->AddComponent<engine::BoxCollider>()->size = {0.1f, 1.0f, 0.1f};
    harness.StepUntil([&] { return a->avoid < 1.0f; });
    const double bumped = engine::Time::time;
    // Set again after the bump, so that no new wandering decision disturbs the speeds measured
    // below.
    KeepCourse(a);
    // Gone before the measuring, or the animal would keep pushing against it and the slow speed
    // would prove nothing.
    engine::Destroy(post);
    EXPECT_NEAR(speed(), 0.2f, 0.03f);
    harness.StepUntil([&] { return a->avoid >= 1.0f; });
    // The 0.2 s spent measuring the slow speed is part of the nine seconds, since the time was
    // taken at the bump itself.
    EXPECT_NEAR(engine::Time::time - bumped, 9.0, 0.1);
    EXPECT_NEAR(speed(), 2.0f, 0.05f);
}

TEST_F(WildAnimalTest, ADeadAnimalGoesLimpAfterThreeSecondsIsCarriedAndHeldInThePickupsBed)
{
    WildAnimal* a = Spawn("Capivara", {0.0f, 0.05f, 2.2f});
    KeepCourse(a);
    a->intervalo = 1e6f; // it never learns he is close
    harness.Step();
    a->TakeDamage(100.0f);
    const double died = engine::Time::time;
    const int pickables = engine::Layers::NameToLayer("Pickables");
    EXPECT_NE(a->gameObject()->layer, pickables);
    harness.StepUntil([&] { return a->gameObject()->layer == pickables; });
    EXPECT_NEAR(engine::Time::time - died, 3.0, 0.05);
    // One more frame lets the removal of the Animator take effect before it is searched for; the
    // search includes inactive children.
    harness.Step();
    EXPECT_EQ(a->GetComponentInChildren<Animator>(true), nullptr) << "the body keeps its last pose";

    // He looks down at it and picks it up.
    player->xRotation = 30.0f;
    harness.Step();
    Tap(KeyCode::F);
    ASSERT_EQ(pickup->heldObject.get(), a->GetComponent<engine::Rigidbody>());

    // The pickup's bed holds what comes into it, dead or alive.
    auto tpl = engine::Resources::Load<engine::Template>("templates/Caminhonete");
    GameObject* truck = engine::Instantiate(*tpl, {6.0f, 0.3f, 0.0f}, engine::Quaternion::identity());
    // The truck drops from 0.3 m and comes to rest first, because the points in its bed are worked
    // out from where it stands.
    harness.StepSeconds(1.0f);
    auto* bed = truck->GetComponentInChildren<HoldAnimalTransport>();
    ASSERT_NE(bed, nullptr);
    WildAnimal* live = Spawn("Capivara", truck->transform()->TransformPoint({0.0f, 1.3f, -1.45f}));
    KeepCourse(live);
    Tap(KeyCode::F); // dropped
    // Let go beforehand, as the farmer's hold would otherwise pull the body back out of the bed.
    // It is set down slightly higher and further forward than the live animal.
    a->transform()->SetPosition(truck->transform()->TransformPoint({0.0f, 1.8f, -1.2f}));
    harness.StepUntil([&] { return bed->lockedAnimals.size() == 2; });
    EXPECT_TRUE(a->lockMode);
    EXPECT_TRUE(live->lockMode);
    // Taken only once both are held, so the live animal's fall into the bed is not counted as
    // movement.
    const Vector3 heldAt = live->transform()->position();
    harness.StepSeconds(2.0f);
    EXPECT_LT(Flat(live->transform()->position(), heldAt), 0.05f) << "a held animal stays put";
    bed->ReleaseAllAnimals();
    EXPECT_FALSE(live->lockMode);
    EXPECT_TRUE(bed->lockedAnimals.empty());
}

TEST_F(WildAnimalTest, ADeadAnimalThatFellOutOfTheWorldIsBackAtItsDeathPoseWithinThirtySeconds)
{
    WildAnimal* a = Spawn("Capivara", {5.0f, 0.05f, 5.0f});
    harness.Step();
    a->TakeDamage(100.0f);
    // Longer than the three seconds it takes to go limp, so the body is already loose when it is
    // moved.
    harness.StepSeconds(3.5f);
    const Vector3 pose = a->startPos;
    a->transform()->SetPosition({5.0f, -150.0f, 5.0f});
    // Without gravity it stays at -150 instead of falling on, and once returned it stays at the
    // pose long enough to be compared within 1 cm.
    a->GetComponent<engine::Rigidbody>()->useGravity = false;
    const double lost = engine::Time::time;
    harness.StepUntil([&] { return a->transform()->position().y > -100.0f; });
    EXPECT_LE(engine::Time::time - lost, 30.0);
    EXPECT_LT(Vector3::Distance(a->transform()->position(), pose), 0.01f);
}

TEST_F(WildAnimalTest, OurVehiclesDoNotHurtAnAnimalTheyRunInto)
{
    WildAnimal* a = Spawn("Javali", {0.0f, 0.05f, 15.0f});
    // With no aggression it cannot leave its place to attack, so any movement measured below comes
    // from the truck.
    a->aggressionLevel = 0.0f;
    a->walkSpeed = 0.0f; // it stands in the way
    KeepCourse(a);
    auto tpl = engine::Resources::Load<engine::Template>("templates/Caminhonete");
    GameObject* truck = engine::Instantiate(*tpl, {0.0f, 0.3f, 5.0f}, engine::Quaternion::identity());
    harness.StepSeconds(1.0f);
    auto* body = truck->GetComponent<engine::Rigidbody>();
    const Vector3 start = a->transform()->position();
    harness.StepUntil(
        [&]
        {
            // Set again at every step, so the impact does not slow the truck. The vertical part is
            // kept, leaving gravity and the wheels to act as usual.
            body->SetVelocity({0.0f, body->velocity().y, 10.0f});
            // Half a metre of displacement proves that the truck really hit it; otherwise full
            // health would also pass for a miss.
            return Vector3::Distance(a->transform()->position(), start) > 0.5f;
        });
    EXPECT_FLOAT_EQ(a->currentHealth, a->maxHealth);
    EXPECT_FALSE(a->isDead);
}
} // namespace
