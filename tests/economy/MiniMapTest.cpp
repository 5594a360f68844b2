/*
 * Moves the minimap's target, clicks its buttons and changes the application's focus, then reads
 * back the UI transforms and the stored preference. On a step, the target's x and z become the map
 * image's offset and its heading turns the zoom area. Entering or leaving a vehicle through the
 * registry swaps that target. The zoom scale is read from PlayerPrefs at start and written back
 * when focus is lost.
 */
#include "economy/MiniMap.h"
#include "EconomyFixture.h"
#include "engine/storage/PlayerPrefs.h"

namespace
{
// The minimap over the farm: its view, the zoom area it turns and scales, the map image it moves and the
// markers, with its three buttons.
class MiniMapTest : public EconomyFixture
{
  protected:
    MiniMapTest()
    {
        engine::GameObject* canvas = MakeCanvas("MinimapUI");
        view = MakeBox("View", canvas, {20, 20, 220, 220});
        // The area has no size and sits at 110, 110, the middle of the 220-unit view, the same
        // point the 10-unit target marker is centred on.
        engine::GameObject* area = MakeBox("ZoomArea", view, {110, 110, 0, 0}, false);
        map = engine::GameObject::Create("MiniMap")->AddComponent<MiniMap>();
        map->minimapView = view;
        map->miniMapZoomArea = area->GetComponent<engine::RectTransform>();
        map->miniMapRaw = MakeBox("MapRaw", area, {0, 0, 1000, 1000})->GetComponent<engine::RectTransform>();
        map->splatMap = map->miniMapRaw->GetComponent<engine::Image>();
        map->targetUI = MakeBox("Target", view, {105, 105, 10, 10})->GetComponent<engine::RectTransform>();
        // Being a child of the zoom area, the mission marker turns and scales with it, while the
        // target marker hangs on the view and does not.
        map->missionTargetUI = MakeBox("Mission", area, {0, 0, 8, 8})->GetComponent<engine::RectTransform>();
        map->toggleMinimapButton = MakeBox("Toggle", canvas, {20, 250, 60, 30})->AddComponent<engine::Button>();
        map->zoomMin = MakeBox("Minus", canvas, {160, 250, 30, 30})->AddComponent<engine::Button>();
        map->zoomPlus = MakeBox("Plus", canvas, {200, 250, 30, 30})->AddComponent<engine::Button>();
        map->Target = farm.player->transform();
    }
    void Start(float storedZoom)
    {
        // Written before the first step, because the map takes its zoom from the preference when
        // it starts.
        engine::PlayerPrefs::SetFloat(MiniMap::kZoomKey, storedZoom);
        harness.Step();
    }
    float Zoom() const { return map->zoomScale; }
    // A failed assertion here ends only this helper; the calling test carries on.
    void Press(engine::Button* b) { ASSERT_TRUE(driver.Click(b->gameObject())); }

    engine::GameObject* view = nullptr;
    MiniMap* map = nullptr;
};

TEST_F(MiniMapTest, TheMapFollowsTheFarmerThenTheVehicleHeDrivesTurnedWithItsHeading)
{
    Start(1.5f);
    farm.player->transform()->SetPosition({12, 0, -40});
    farm.player->transform()->SetRotation(engine::Quaternion::Euler(0, 0, 0));
    harness.Step();
    EXPECT_EQ(map->miniMapRaw->anchoredPosition, (engine::Vector2{12, -40})) << "a metre is a unit";
    EXPECT_NEAR(map->miniMapZoomArea->transform()->localEulerAngles().z, 180.0f, 1e-3f) << "north turns 180";
    EXPECT_EQ(map->miniMapZoomArea->transform()->localScale(), (engine::Vector3{1.5f, 1.5f, 1.5f}));

    engine::GameObject* car = engine::GameObject::Create("Trator");
    car->transform()->SetPosition({13, 0, -40});
    car->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    auto* stats = car->AddComponent<VehicleStats>();
    registry->RegisterVehicle(stats);
    registry->EnterVehicle(stats);
    ASSERT_TRUE(registry->playerInsideVehicle);
    EXPECT_EQ(map->Target.get(), car->transform());
    // Moved after entry, so the new offset shows that the target's position is read again on later
    // steps, not copied once.
    car->transform()->SetPosition({100, 0, 250});
    harness.Step();
    EXPECT_EQ(map->miniMapRaw->anchoredPosition, (engine::Vector2{100, 250}));
    // The turn is the heading plus 180, here 90 + 180 = 270.
    EXPECT_NEAR(map->miniMapZoomArea->transform()->localEulerAngles().z, 270.0f, 1e-3f);

    registry->ExitVehicle();
    EXPECT_EQ(map->Target.get(), farm.player->transform()) << "back to the farmer";

    // Hidden, it stands still.
    Press(map->toggleMinimapButton.get());
    EXPECT_FALSE(view->activeSelf());
    farm.player->transform()->SetPosition({-5, 0, 5});
    harness.Step();
    // Compares with the farmer's new place, so it holds wherever the map stood when it was hidden.
    EXPECT_NE(map->miniMapRaw->anchoredPosition, (engine::Vector2{-5, 5}));
    Press(map->toggleMinimapButton.get());
    EXPECT_TRUE(view->activeSelf());

    map->SetMissionTarget({30, 2, -70});
    EXPECT_TRUE(map->missionTargetUI->gameObject()->activeSelf());
    // The marker takes x and z with their signs flipped and drops the height.
    EXPECT_EQ(map->missionTargetUI->anchoredPosition, (engine::Vector2{-30, 70}));
    map->HideMissionTarget();
    EXPECT_FALSE(map->missionTargetUI->gameObject()->activeSelf());
}

TEST_F(MiniMapTest, TheZoomStepsByHalvesBetweenItsBoundsAndIsStoredOncePerLossOfFocus)
{
    struct Case
    {
        float stored;
        bool plus;
        float after;
    };
    // A step of 0.5 that would pass a bound is refused, not clamped: 0.5 minus would give 0.0, so
    // it stays 0.5 instead of falling to 0.2, while 0.7 minus lands on 0.2.
    const Case cases[] = {{0.5f, false, 0.5f}, {5.0f, true, 5.0f}, {0.7f, false, 0.2f},
                          {0.2f, false, 0.2f}, {0.2f, true, 0.7f}, {2.0f, true, 2.5f}};
    Start(1.0f);
    for (const Case& c : cases)
    {
        // Set directly, so a case does not depend on the result of the one before.
        map->zoomScale = c.stored;
        Press(c.plus ? map->zoomPlus.get() : map->zoomMin.get());
        EXPECT_FLOAT_EQ(Zoom(), c.after) << c.stored << (c.plus ? " plus" : " minus");
    }

    map->zoomScale = 3.0f;
    harness.runtime().SetFocus(false);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(MiniMap::kZoomKey), 3.0f);
    map->zoomScale = 3.5f;
    // Focus is already lost, so this second call must not store 3.5.
    harness.runtime().SetFocus(false);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(MiniMap::kZoomKey), 3.0f) << "stored once per loss";
    // Regaining focus arms the store again, and the next loss writes 3.5.
    harness.runtime().SetFocus(true);
    harness.runtime().SetFocus(false);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(MiniMap::kZoomKey), 3.5f);
}

TEST_F(MiniMapTest, TheStoredZoomIsReadAtStart)
{
    Start(2.5f);
    EXPECT_FLOAT_EQ(Zoom(), 2.5f);
}
} // namespace
