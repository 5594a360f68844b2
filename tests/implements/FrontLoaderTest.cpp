// The front-loader tractor on flat ground beside a silage manager: its arms and bucket under every steering
// scheme, scooping piles, pouring into a trailer and onto the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "app/GameTypes.h"
#include "core/InputSystemGameProvider_Quorvane.h"
#include "engine/content/Resources.h"
#include "engine/input/InputModule.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toast.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/UiDriver.h"
#include "implements/FrontLoader.h"
#include "implements/SilageManager.h"
#include "implements/TrailerImplementStats.h"
#include "implements/Trailler_Quorvane.h"
#include "vehicles/InputVehicles.h"
#include "vehicles/SimpleVehicleController.h"

using namespace engine;
using Scheme = InputVehicles::SteeringType;

namespace
{
class FrontLoaderTest : public ::testing::Test
{
  protected:
    FrontLoaderTest()
    {
        Screen::width = 1280;
        Screen::height = 720;
        RegisterGameTypes();
        h.NewScene("Carregador");
        input = h.runtime().GetModule<InputModule>();
        GameObject* world = GameObject::Create("WorldManager");
        world->AddComponent<InputSystemGameProvider_Quorvane>();
        hub = world->AddComponent<InputVehicles>();
        hub->steeringType = Scheme::Mouse;

        // The loader's stick (centre 200, 200) and its mode button, as the driving canvas has them.
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        GameObject* stick = Box("Stick", canvas, {100, 100, 200, 200});
        Box("Knob", stick, {75, 75, 50, 50});
        stick->AddComponent<OnScreenStick>()->movementRange = 50;
        hub->flJoystick = stick;
        GameObject* mode = Box("Modo", canvas, {1000, 100, 100, 100});
        hub->useFLBaseButton = mode->AddComponent<TouchButton>();

        GameObject* ground = GameObject::Create("Chão");
        ground->layer = Layers::NameToLayer("Terrain");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {200, 1, 200};

        GameObject* piles = GameObject::Create("Silagens");
        silage = piles->AddComponent<SilageManager>();
        GameObject* model = GameObject::Create("Modelo", piles->transform());
        model->transform()->SetLocalScale({2.4f, 1.2f, 2.4f});
        silage->silagePrefab = model->AddComponent<MeshRenderer>();
        silage->SilageLayers = LayerMask::GetMask({"Terrain", "Silage"});

        auto tpl = Resources::Load<Template>("templates/Trator_Carregador");
        EXPECT_NE(tpl, nullptr);
        GameObject* tractor = Instantiate(*tpl, {0, 0.5f, 0}, Quaternion::identity());
        driver = tractor->GetComponent<SimpleVehicleController>();
        loader = tractor->GetComponentInChildren<FrontLoader>();
        EXPECT_TRUE(driver && loader);
        h.Step();
        bucket = loader->fillPlaneCollect.get();
        EXPECT_NE(bucket, nullptr);
        // Held where the test puts it; the loader reads only whether its tractor is driven.
        tractor->GetComponent<Rigidbody>()->isKinematic = true;
        driver->isActive = true;
        h.Step();
    }

    GameObject* Box(const char* name, GameObject* parent, Rect r)
    {
        GameObject* go = GameObject::Create(name, parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = Vector2::zero();
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        go->AddComponent<Image>();
        return go;
    }

    Transform* Body() const { return driver->transform(); }
    Vector3 BucketPoint() const { return bucket->transform()->position(); }
    /// Moves the tractor so the bucket's point sits at p.
    void PutBucketAt(Vector3 p)
    {
        Body()->SetPosition(Body()->position() + (p - BucketPoint()));
        loader->loaderPart.currentAngle = 0.0f;
    }
    /// The bucket looks below itself, for a pile and scoops at its next frame.
    void CheckNow()
    {
        bucket->lastHeightCheckTime = bucket->lastCheckTime = bucket->lastDrainTime = -1e9;
        const double before = Time::time;
        ASSERT_GE(h.StepUntil([&] { return bucket->lastHeightCheckTime > before; }, 5.0), 0);
    }
    void Fill(const char* name, float kg)
    {
        bucket->seedType.seedName = name ? std::optional<std::string>(name) : std::nullopt;
        bucket->seedType.seedStock = kg;
    }
    /// Sets the bucket's tilt, as the player's input leaves it.
    void Tilt(float degrees)
    {
        loader->loaderPart.currentAngle = degrees;
        FrontLoader::HandlePartControl(loader->loaderPart, 0.0f);
    }
    /// A pile of kg on the ground at p, as a trailer's drop or a dump leaves it.
    SilageManager::Pile& Pile(Vector3 p, float kg)
    {
        const std::size_t before = silage->silageVisual.size();
        silage->AddSilageAmount("Silage_Milho", p, Quaternion::identity(), kg);
        silage->currentSilageVisual = nullptr; // the next dump starts its own pile
        silage->currentSilageMap = nullptr;
        EXPECT_EQ(silage->silageVisual.size(), before + 1);
        return silage->silageVisual.back();
    }
    /// The grain trailer with its bed under the bucket, holding a load.
    Trailler_Quorvane* TrailerUnderBucket(const char* product, float kg)
    {
        auto tpl = Resources::Load<Template>("templates/Carreta_Graos");
        GameObject* g = Instantiate(*tpl, {0, 0.6f, 0}, Quaternion::Euler(0, 90, 0));
        g->GetComponent<Rigidbody>()->isKinematic = true;
        // The bed's middle lies 3.7 m behind the eye: the trailer stands across the bucket's way.
        const Vector3 bed = g->transform()->TransformPoint({0, 0, -3.7f});
        const Vector3 bucketAt = BucketPoint();
        g->transform()->SetPosition(g->transform()->position() + Vector3{bucketAt.x - bed.x, 0, bucketAt.z - bed.z});
        auto* stats = g->GetComponent<TrailerImplementStats>();
        if (product)
            stats->seedType->seedName = product;
        stats->seedType->seedStock = kg;
        h.Step();
        return g->GetComponent<Trailler_Quorvane>();
    }
    /// The loader's arms raised over a trailer's sides.
    void RaiseHigh()
    {
        loader->basePart.currentAngle = -10.0f;
        loader->frontPart.currentAngle = -10.0f;
        FrontLoader::HandlePartControl(loader->basePart, 0.0f);
        FrontLoader::HandlePartControl(loader->frontPart, 0.0f);
        h.Step();
    }
    float Angle(const FrontLoader::LoaderPart& p) const { return p.currentAngle; }

    engine::testing::Harness h;
    UiDriver ui{h.runtime()};
    InputModule* input = nullptr;
    InputVehicles* hub = nullptr;
    SilageManager* silage = nullptr;
    SimpleVehicleController* driver = nullptr;
    FrontLoader* loader = nullptr;
    FillPlaneCollect* bucket = nullptr;
};

// Each part turns at 30 degrees a second at full input and stops at -10 and 60; its object shows the angle.
TEST_F(FrontLoaderTest, EachPartTurnsAtThirtyDegreesASecondBetweenMinusTenAndSixty)
{
    struct Row
    {
        const char* part;
        int mouseButton; // 0: the front arm and the bucket, 1: the base arm and the bucket
        Vector2 delta;   // mouse points a frame; ten points are a full input
        float start, seconds, after;
    };
    const Row rows[] = {
        {"front", 0, {0, -10}, 0.0f, 1.0f, 30.0f},  {"front", 0, {0, -10}, 50.0f, 1.0f, 60.0f},
        {"front", 0, {0, 10}, 0.0f, 1.0f, -10.0f},  {"front", 0, {0, -5}, 20.0f, 1.0f, 35.0f},
        {"bucket", 0, {-10, 0}, 0.0f, 0.5f, 15.0f}, {"bucket", 1, {10, 0}, 5.0f, 1.0f, -10.0f},
        {"base", 1, {0, -10}, 0.0f, 0.5f, 15.0f},   {"base", 1, {0, -10}, 40.0f, 2.0f, 60.0f},
    };
    for (const Row& r : rows)
    {
        FrontLoader::LoaderPart& part = std::string(r.part) == "front"  ? loader->frontPart
                                        : std::string(r.part) == "base" ? loader->basePart
                                                                        : loader->loaderPart;
        part.currentAngle = r.start;
        input->InjectMouseButton(r.mouseButton, true);
        h.Step();
        const float held = part.currentAngle; // the press frame moves nothing
        const int frames = static_cast<int>(std::lround(r.seconds / h.frameSeconds()));
        for (int i = 0; i < frames; ++i)
        {
            input->InjectMouseDelta(r.delta);
            h.Step();
        }
        input->InjectMouseButton(r.mouseButton, false);
        h.Step();
        EXPECT_FLOAT_EQ(held, r.start) << r.part;
        EXPECT_NEAR(part.currentAngle, r.after, 1e-3f) << r.part << " from " << r.start;
        const float shown = Mathf::DeltaAngle(0.0f, part.partTransform->localEulerAngles().x);
        EXPECT_NEAR(shown, r.after, 1e-2f) << r.part << ": its object turns with it";
    }
}

// Which part each scheme's input moves, and whether the loader's on-screen stick and mode button show.
TEST_F(FrontLoaderTest, EachSteeringSchemeMovesItsPartsAndShowsOrHidesTheOnScreenControls)
{
    enum Device
    {
        LeftDragUp,    // left mouse button held, mouse forward
        LeftDragRight, // left mouse button held, mouse to the right
        RightDragUp,   // right mouse button held, mouse forward
        MouseOnly,     // the mouse moves, no button
        PadUp,         // gamepad stick forward
        PadUpInteract, // gamepad stick forward with the interact button held
        PadSideInteract,
        StickUp,   // the on-screen stick pushed up
        StickLeft, // the on-screen stick pushed left
        ModeThenStickUp,
        ModeThenStickSide,
    };
    struct Row
    {
        Scheme scheme;
        Device device;
        int front, base, bucket; // -1 raised or tilted back, +1 lowered or tipped, 0 still
        bool controlsShown;
    };
    const Row rows[] = {
        {Scheme::Mouse, LeftDragUp, -1, 0, 0, false},
        {Scheme::Mouse, LeftDragRight, 0, 0, -1, false},
        {Scheme::Mouse, RightDragUp, 0, -1, 0, false},
        {Scheme::Mouse, MouseOnly, 0, 0, 0, false},
        {Scheme::Joystick, PadUp, -1, 0, 0, false},
        {Scheme::Joystick, PadUpInteract, 0, -1, 0, false},
        {Scheme::Joystick, PadSideInteract, 0, 0, 0, false}, // the base ignores a stick held level
        {Scheme::Buttons, StickUp, -1, 0, 0, true},
        {Scheme::SteeringWheel, StickLeft, 0, 0, 1, true},
        {Scheme::Accelerometer, ModeThenStickUp, 0, -1, 0, true},
        {Scheme::Buttons, ModeThenStickSide, 0, 0, 0, true},
    };
    const Vector2 stickCentre{200, 200};
    for (const Row& r : rows)
    {
        const std::string where = std::to_string(static_cast<int>(r.scheme)) + "/" + std::to_string(r.device);
        hub->steeringType = r.scheme;
        loader->tgp1 = false;
        for (FrontLoader::LoaderPart* p : {&loader->frontPart, &loader->basePart, &loader->loaderPart})
            p->currentAngle = 20.0f;
        h.Step();
        if (r.device == ModeThenStickUp || r.device == ModeThenStickSide)
        {
            ASSERT_TRUE(ui.Click(hub->useFLBaseButton->gameObject())) << where;
            h.Step();
            EXPECT_TRUE(loader->tgp1) << where << ": the mode button moves the stick to the base arm";
            const Color tint = hub->useFLBaseButton->GetComponent<Image>()->color;
            EXPECT_EQ(tint, Color(1, 0, 0, 1)) << where << ": red while the base arm is on the stick";
        }
        switch (r.device)
        {
        case LeftDragUp:
        case LeftDragRight:
        case RightDragUp:
            input->InjectMouseButton(r.device == RightDragUp ? 1 : 0, true);
            break;
        case PadUp:
        case PadUpInteract:
        case PadSideInteract:
            input->InjectGamepadAxis(r.device == PadSideInteract ? GamepadAxis::LeftStickX : GamepadAxis::LeftStickY,
                                     1.0f);
            if (r.device != PadUp)
                input->InjectGamepadButton(GamepadButton::North, true);
            break;
        case StickUp:
        case ModeThenStickUp:
            ui.TouchDown(4, stickCentre + Vector2{0, 50});
            break;
        case StickLeft:
        case ModeThenStickSide:
            ui.TouchDown(4, stickCentre + Vector2{-50, 0});
            break;
        default:
            break;
        }
        h.Step();
        for (int i = 0; i < 30; ++i)
        {
            if (r.device == LeftDragUp || r.device == RightDragUp || r.device == MouseOnly)
                input->InjectMouseDelta({0, 10});
            else if (r.device == LeftDragRight)
                input->InjectMouseDelta({10, 0});
            h.Step();
        }
        const auto moved = [](float angle) { return angle < 19.9f ? -1 : angle > 20.1f ? 1 : 0; };
        EXPECT_EQ(moved(Angle(loader->frontPart)), r.front) << where << " front";
        EXPECT_EQ(moved(Angle(loader->basePart)), r.base) << where << " base";
        EXPECT_EQ(moved(Angle(loader->loaderPart)), r.bucket) << where << " bucket";
        EXPECT_EQ(hub->flJoystick->activeSelf(), r.controlsShown) << where << " stick";
        EXPECT_EQ(hub->useFLBaseButton->gameObject()->activeSelf(), r.controlsShown) << where << " mode button";
        input->InjectMouseButton(0, false);
        input->InjectMouseButton(1, false);
        input->InjectGamepadAxis(GamepadAxis::LeftStickX, 0.0f);
        input->InjectGamepadAxis(GamepadAxis::LeftStickY, 0.0f);
        input->InjectGamepadButton(GamepadButton::North, false);
        ui.TouchUp(4);
        h.Step(2);
    }
    // Out of the tractor the loader neither moves nor keeps its controls on screen.
    hub->steeringType = Scheme::Buttons;
    h.Step();
    ASSERT_TRUE(hub->flJoystick->activeSelf());
    driver->isActive = false;
    ui.TouchDown(4, stickCentre + Vector2{0, 50});
    const float before = Angle(loader->frontPart);
    h.Step(20);
    ui.TouchUp(4);
    EXPECT_FLOAT_EQ(Angle(loader->frontPart), before);
    EXPECT_FALSE(hub->flJoystick->activeSelf());
    EXPECT_FALSE(bucket->isActive);
}

// The bucket pours once its tilt passes 35 % of its top angle; levelled again it keeps the rest.
TEST_F(FrontLoaderTest, TheBucketPoursOnlyPastThirtyFivePercentOfItsTopAngle)
{
    struct Row
    {
        float maxAngle, tilt;
        bool pours;
    };
    const Row rows[] = {{60, 0, false}, {60, 20.9f, false}, {60, 21.0f, false}, {60, 21.2f, true},
                        {60, 60, true}, {40, 13.9f, false}, {40, 14.2f, true},  {60, -10, false}};
    PutBucketAt({0, 1.0f, 0});
    CheckNow();
    ASSERT_TRUE(bucket->isAboveLayerCorrect);
    ASSERT_FALSE(bucket->trailer);
    for (const Row& r : rows)
    {
        loader->loaderPart.maxAngle = r.maxAngle;
        Fill("Silage_Milho", 50);
        Tilt(r.tilt);
        h.Step(10);
        EXPECT_EQ(loader->loaderCanDrop, r.pours) << r.maxAngle << " " << r.tilt;
        EXPECT_EQ(bucket->Fill() < 50.0f, r.pours) << r.maxAngle << " " << r.tilt;
        Tilt(0);
        h.Step();
        EXPECT_FALSE(bucket->isEmptying()) << "levelled, it stops pouring";
    }
}

// The bucket scoops only held under 0.25 m over the piles' ground and within 1 m of a pile, takes what the
// pile has and no more, lowers the pile's saved amount, and leaves hidden piles alone.
TEST_F(FrontLoaderTest, ItScoopsOnlyLowAndNearAPileAndTakesWhatThePileHolds)
{
    struct Row
    {
        const char* label;
        float height, across; // the bucket's point over the ground and beside the pile's point
        float pileKg, startFill;
        bool hidden;
        float gained;
    };
    const Row rows[] = {
        {"low and over the pile", 0.1f, 0.0f, 100, 0, false, 20},
        {"just under the height", 0.24f, 0.5f, 100, 0, false, 20},
        {"just over the height", 0.26f, 0.0f, 100, 0, false, 0},
        {"within a metre", 0.1f, 0.98f, 100, 0, false, 20},
        {"beyond a metre", 0.1f, 1.05f, 100, 0, false, 0},
        {"a small pile gives what it has", 0.1f, 0.0f, 7, 0, false, 7},
        {"the room left in the bucket", 0.1f, 0.0f, 100, 95, false, 5},
        {"a full bucket takes nothing", 0.1f, 0.0f, 100, 100, false, 0},
        {"a hidden pile gives nothing", 0.1f, 0.0f, 100, 0, true, 0},
    };
    float x = -40.0f;
    for (const Row& r : rows)
    {
        x += 8.0f;
        const Vector3 at{x, 0.0f, 30.0f};
        SilageManager::Pile& pile = Pile(at, r.pileKg);
        std::shared_ptr<SilageMap> record = pile.record;
        Renderer* visual = pile.visual.get();
        if (r.hidden)
            visual->gameObject()->SetActive(false);
        Fill(r.startFill > 0 ? "Silage_Milho" : nullptr, r.startFill);
        PutBucketAt(at + Vector3{r.across, r.height, 0});
        CheckNow();
        EXPECT_NEAR(bucket->Fill() - r.startFill, r.gained, 1e-3f) << r.label;
        EXPECT_NEAR(record->amount, r.pileKg - r.gained, 1e-3f) << r.label << ": the saved pile follows";
        const bool gone = r.gained >= r.pileKg;
        EXPECT_EQ(silage->silageMaps->count(record->worldPosition), gone ? 0u : 1u) << r.label;
        if (r.gained > 0)
        {
            EXPECT_EQ(bucket->Product(), "Silage_Milho") << r.label;
        }
        // Out of reach before the next row.
        PutBucketAt({x, 3.0f, -60.0f});
        CheckNow();
    }
}

// A bucket that has been full and poured some out holds what is left: the next scoop adds to that.
TEST_F(FrontLoaderTest, ABucketPouredHalfOutAndScoopedAgainHoldsWhatItTook)
{
    const Vector3 at{20.0f, 0.0f, 20.0f};
    Pile(at, 100);
    Pile(at + Vector3{0, 0, 6}, 100);
    PutBucketAt(at + Vector3{0, 0.1f, 0});
    ASSERT_GE(h.StepUntil([&] { return bucket->Fill() >= 100.0f; }, 10.0), 0);
    EXPECT_EQ(silage->silageMaps->size(), 1u) << "the first pile is scooped clean";
    // Half of it onto the ground elsewhere, then back to the second pile.
    PutBucketAt({-20.0f, 1.0f, -20.0f});
    CheckNow();
    Tilt(40);
    ASSERT_GE(h.StepUntil([&] { return bucket->Fill() <= 60.0f; }, 10.0), 0);
    Tilt(0);
    h.Step();
    const float kept = bucket->Fill();
    PutBucketAt(at + Vector3{0, 0.1f, 6});
    CheckNow();
    EXPECT_NEAR(bucket->Fill(), kept + 20.0f, 1e-3f) << "one scoop on top of what it kept, not a full bucket";
}

// Poured into a trailer, the bucket's load arrives in whole kilograms and the trailer gains exactly what the
// bucket loses; a trailer holding another product refuses it with the red toast, a full one takes what fits.
TEST_F(FrontLoaderTest, ATrailerGainsWhatTheBucketLosesInWholeKilograms)
{
    struct Row
    {
        const char* label;
        float fill;
        const char* held;
        float heldKg;
        float gained, left;
        const char* toast;
    };
    const Row rows[] = {
        {"a full bucket", 100, nullptr, 0, 100, 0, nullptr},
        {"onto the same silage", 37, "Silage_Milho", 250, 37, 0, nullptr},
        {"a remainder rounds down", 37.4f, nullptr, 0, 37, 0, nullptr},
        {"a remainder rounds up", 0.6f, nullptr, 0, 1, 0, nullptr},
        {"an empty trailer that held grain once", 30, "Milho", 0, 30, 0, nullptr},
        {"a trailer of grain", 60, "Milho", 500, 0, 60,
         "<color=red>Esse Trailler j\xC3\xA1 possui 500KG de Milho. N\xC3\xA3o pode abastecer um produto "
         "diferente.</color>"},
        {"an almost full trailer", 80, "Silage_Milho", 4950, 50, 30, nullptr},
    };
    RaiseHigh();
    for (const Row& r : rows)
    {
        Trailler_Quorvane* trailer = TrailerUnderBucket(r.held, r.heldKg);
        SeedType& load = *trailer->Stats()->seedType;
        CheckNow();
        ASSERT_EQ(bucket->trailer.get(), trailer) << r.label;
        Fill("Silage_Milho", r.fill);
        Tilt(45);
        bool whole = true;
        const int done = h.StepUntil(
            [&]
            {
                whole = whole && load.seedStock == std::floor(load.seedStock);
                return bucket->Fill() <= r.left && (!r.toast || Toast::current() == r.toast);
            },
            r.left > 0 ? 3.0 : 10.0);
        if (r.left > 0)
            h.StepSeconds(1.0f); // a refusing trailer takes nothing more however long it is poured on
        EXPECT_GE(done, 0) << r.label;
        EXPECT_TRUE(whole) << r.label << ": the trailer's load is whole kilograms all along";
        EXPECT_FLOAT_EQ(load.seedStock - r.heldKg, r.gained) << r.label;
        EXPECT_NEAR(bucket->Fill(), r.left, 1e-4f) << r.label;
        EXPECT_EQ(ProductName(load), r.toast ? "Milho" : "Silage_Milho") << r.label;
        Tilt(0);
        trailer->gameObject()->SetActive(false);
        Destroy(trailer->gameObject());
        h.Step();
    }
}

// Tipped over the ground the bucket makes a new pile under itself at 50 kg a second; levelled halfway it
// keeps the rest and can scoop again.
TEST_F(FrontLoaderTest, PouredOntoTheGroundTheBucketMakesANewPileUnderIt)
{
    const Vector3 spot{-30.0f, 0.0f, 40.0f};
    PutBucketAt(spot + Vector3{0, 1.2f, 0});
    CheckNow();
    Fill("Silage_Milho", 100);
    Tilt(40);
    const double start = Time::time;
    ASSERT_GE(h.StepUntil([&] { return bucket->Fill() <= 50.0f; }, 10.0), 0);
    EXPECT_NEAR(Time::time - start, 1.0, 0.1) << "50 kg a second";
    Tilt(0);
    h.Step(5);
    EXPECT_FALSE(bucket->isEmptying());
    EXPECT_NEAR(bucket->Fill(), 50.0f, 1.0f) << "levelled, it keeps the rest";
    Tilt(40);
    ASSERT_GE(h.StepUntil([&] { return bucket->Fill() <= 0.0f && !bucket->isEmptying(); }, 10.0), 0);
    ASSERT_EQ(silage->silageMaps->size(), 1u) << "one pile for the whole bucket";
    const auto& [key, record] = *silage->silageMaps->begin();
    EXPECT_FLOAT_EQ(record->amount, 100.0f);
    EXPECT_EQ(record->silageName.value_or(""), "Silage_Milho");
    EXPECT_NEAR(key.x, BucketPoint().x, 0.05f);
    EXPECT_NEAR(key.z, BucketPoint().z, 0.05f);
    EXPECT_NEAR(key.y, 0.0f, 1e-3f) << "on the ground below the bucket";
}

// The loader's own pose: at the bottom the bucket can scoop, at the top it clears a trailer's sides, and
// however the arms stand the bucket stays level with the tractor.
TEST_F(FrontLoaderTest, AtTheBottomTheBucketScoopsAtTheTopItClearsATrailerAndItStaysLevel)
{
    Body()->SetPosition({0, 0, 0});
    struct Row
    {
        float base, front;
        float minHeight, maxHeight;
    };
    for (const Row& r : {Row{0, 60, 0.05f, 0.2f}, Row{-10, -10, 3.1f, 3.6f}, Row{0, -10, 2.4f, 3.0f}})
    {
        loader->basePart.currentAngle = r.base;
        loader->frontPart.currentAngle = r.front;
        FrontLoader::HandlePartControl(loader->basePart, 0.0f);
        FrontLoader::HandlePartControl(loader->frontPart, 0.0f);
        h.Step();
        const float y = BucketPoint().y;
        EXPECT_GT(y, r.minHeight) << r.base << " " << r.front;
        EXPECT_LT(y, r.maxHeight) << r.base << " " << r.front;
        EXPECT_GT(BucketPoint().z, 3.5f) << "ahead of the tractor's nose";
        EXPECT_LT(Vector3::Angle(loader->bucketCarrier->up(), Body()->up()), 0.01f) << "level";
    }
}

TEST_F(FrontLoaderTest, TheFrontHookSwitchesItsJointWithTheTKey)
{
    GameObject* hookAt = GameObject::Create("Engate Frontal");
    GameObject* jointAt = GameObject::Create("Junta", hookAt->transform());
    auto* hook = hookAt->AddComponent<FrontalHook>();
    hook->vehicleHitch = jointAt->AddComponent<ConfigurableJoint>();
    for (bool on : {true, false, true})
    {
        input->InjectKey(KeyCode::T, true);
        h.Step();
        input->InjectKey(KeyCode::T, false);
        h.Step();
        EXPECT_EQ(hook->hitched, on);
        EXPECT_EQ(jointAt->activeSelf(), on);
    }
}
} // namespace
