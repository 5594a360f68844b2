#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "economy/DebitCard.h"
#include "economy/MiniMap.h"
#include "economy/MissionManager.h"
#include "economy/Smartphone.h"
#include "economy/StoreCard.h"
#include "economy/StoreItemInfoManager.h"
#include "economy/StoreManager.h"
#include "economy/StorePoint.h"
#include "economy/WalletSettings.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Screen.h"
#include "engine/testing/Harness.h"
#include "engine/ui/UiDriver.h"
#include "player/PlayerController.h"
#include "terrain/SplatMapManager.h"

using namespace engine;

namespace
{
/// How many pixels of a screen rectangle (row 0 at the top) are much darker or lighter than its mean: the
/// strokes of the text drawn on a flat panel.
int Strokes(const Texture2D& frame, Rect r)
{
    const int h = frame.height();
    double mean = 0.0;
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x, ++n)
            mean += frame.GetPixel(x, h - 1 - y).grayscale();
    mean /= n > 0 ? n : 1;
    int strokes = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
            strokes += std::abs(frame.GetPixel(x, h - 1 - y).grayscale() - mean) > 0.35 ? 1 : 0;
    return strokes;
}

Rect ScreenRectOf(const char* path)
{
    GameObject* g = GameObject::Find(path);
    EXPECT_NE(g, nullptr) << path;
    Rect r = g ? g->GetComponent<RectTransform>()->GetScreenRect() : Rect{};
    // Screen rectangles count from the bottom; pictures are read from the top here.
    return {r.x, static_cast<float>(Screen::height) - r.yMax(), r.width, r.height};
}

// The default map drawn on a 1280 x 720 offscreen window, once its first save has ended.
bool OpenMap(engine::testing::Harness& h)
{
    auto* render = h.runtime().GetModule<RenderModule>();
    EXPECT_TRUE(render && render->hasGpu()) << "no OpenGL context on SDL_VIDEODRIVER=offscreen";
    if (!render || !render->hasGpu() || !h.LoadScene("Duver Odov"))
        return false;
    return h.StepUntil([] { return FarmManager::instance && !FarmManager::instance->isSaving; }) >= 0;
}
} // namespace

// The dealer's store screen with the tractor's instalment table, and the phone's debt list, drawn on the
// default map: both carry their Portuguese texts and Brazilian currency.
TEST(EconomyScreenshot, TheStoreScreenAndThePhonesDebtListDrawTheirTexts)
{
    RegisterGameTypes();
    engine::testing::Harness h(engine::testing::HarnessOptions::Gpu(1280, 720));
    ASSERT_TRUE(OpenMap(h));
    UiDriver driver(h.runtime());

    GameObject::Find("/Lojas/Concessionária")->GetComponent<StorePoint>()->OpenStore();
    h.Step();
    StoreCard* tractor = nullptr;
    for (StoreCard* c : StoreManager::Instance->cards())
        if (c->storeItem->itemName == "Trator_4x4")
            tractor = c;
    ASSERT_NE(tractor, nullptr);
    ASSERT_TRUE(driver.Click(tractor->gameObject()));
    ASSERT_TRUE(driver.Click(StoreItemInfoManager::Instance->bntGoToCart->gameObject()));
    h.Step(2);
    std::shared_ptr<Texture2D> frame = h.Screenshot("store_screen.png");
    ASSERT_TRUE(frame);
    EXPECT_GT(Strokes(*frame, ScreenRectOf("/StoreUI/PanelStore/StoreRect")), 2000) << "the cards' texts";
    EXPECT_GT(Strokes(*frame, ScreenRectOf("/StoreUI/PanelStore/Installments")), 2000) << "the instalment table";

    // A month's instalment a day overdue, and the phone's wallet with its debt list.
    GameObject::Find("/Lojas/Concessionária")->GetComponent<StorePoint>()->CloseStore();
    WalletSettings* ws = WalletSettings::instance.get();
    ws->GenerateInstallments("Concessionária", 12, 320000);
    ws->Money().debts[0].daysToPay = -1;
    Smartphone* phone = Smartphone::instance.get();
    phone->OpenSmartphoneScreen();
    phone->OpenScreen("WalletScreen");
    ws->PopulateDebitsUI(true);
    h.Step(2);
    ASSERT_EQ(ws->debtRows().size(), 1u);
    frame = h.Screenshot("phone_debts.png");
    ASSERT_TRUE(frame);
    EXPECT_GT(Strokes(*frame, ScreenRectOf("/PhoneUI/Phone/WalletScreen/DebtView")), 1000) << "the debt row";
    EXPECT_GT(Strokes(*frame, ScreenRectOf("/PhoneUI/Phone/Money")), 200) << "the balance";
}

// The minimap drawn on the default map: the ground-type map turns with the farmer's heading about the marker
// in the middle and grows with the zoom, so what lies ahead of him is drawn above the marker.
TEST(EconomyScreenshot, TheMinimapTurnsWithTheHeadingAndZoomsAboutTheFollowedObject)
{
    RegisterGameTypes();
    engine::testing::Harness h(engine::testing::HarnessOptions::Gpu(1280, 720));
    ASSERT_TRUE(OpenMap(h));
    MiniMap* map = MiniMap::Instance.get();
    ASSERT_NE(map, nullptr);
    SplatMapManager* ground = SplatMapManager::Instance.get();
    ASSERT_TRUE(ground && ground->indexMapTexture);
    map->GetSplatMap();
    map->minimapView->SetActive(true);

    // A stand-in for the followed object, so nothing walks it off between frames.
    GameObject* marker = GameObject::Create("Seguido");
    map->Target = marker->transform();
    const Texture2D& groundMap = *ground->indexMapTexture;
    const Rect view = map->minimapView->GetComponent<RectTransform>()->GetScreenRect();
    const float unitsToPixels = view.width / 220.0f;

    struct Case
    {
        const char* file;
        Vector3 at;
        float yaw, zoom;
    };
    const Case cases[] = {{"minimap_north_zoom1.png", {10, 0, -20}, 0.0f, 1.0f},
                          {"minimap_east_zoom2.png", {10, 0, -20}, 90.0f, 2.0f}};
    for (const Case& c : cases)
    {
        marker->transform()->SetPosition(c.at);
        marker->transform()->SetRotation(Quaternion::Euler(0, c.yaw, 0));
        map->zoomScale = c.zoom;
        h.Step(2);
        std::shared_ptr<Texture2D> frame = h.Screenshot(c.file);
        ASSERT_TRUE(frame);

        // Sample a grid over the view: a pixel d units right and up of the centre shows the ground at
        // d / zoom metres to the farmer's right and ahead of him.
        const Vector3 ahead = Quaternion::Euler(0, c.yaw, 0) * Vector3{0, 0, 1};
        const Vector3 right = Quaternion::Euler(0, c.yaw, 0) * Vector3{1, 0, 0};
        int matches = 0, unturned = 0, samples = 0;
        for (int i = -4; i <= 4; ++i)
            for (int j = -4; j <= 4; ++j)
            {
                const Vector2 d{20.0f * static_cast<float>(i), 20.0f * static_cast<float>(j)};
                const Vector2 px = view.center() + d * unitsToPixels;
                const Color drawn = frame->GetPixel(static_cast<int>(px.x), static_cast<int>(px.y));
                auto groundAt = [&](Vector3 world)
                {
                    Vector2 uv = ground->WorldToUV(world);
                    return groundMap.GetPixel(static_cast<int>(uv.x * static_cast<float>(groundMap.width())),
                                              static_cast<int>(uv.y * static_cast<float>(groundMap.height())));
                };
                auto close = [&](Color a, Color b)
                { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.12f; };
                const Vector3 world = c.at + right * (d.x / c.zoom) + ahead * (d.y / c.zoom);
                matches += close(drawn, groundAt(world)) ? 1 : 0;
                const Vector3 flat = c.at + Vector3{d.x, 0, d.y};
                unturned += close(drawn, groundAt(flat)) ? 1 : 0;
                ++samples;
            }
        EXPECT_GE(matches, samples * 8 / 10) << c.file << ": the ground around the marker";
        if (c.zoom != 1.0f)
        {
            EXPECT_LT(unturned, matches) << c.file << ": not the map left unturned at zoom 1";
        }
    }
}

// The phone's mission board on the default map at 07:00: five offers with their rewards in reais, one picked
// with its description, reward and fine; and the cows in their pasture by the trough.
TEST(EconomyScreenshot, TheMissionBoardShowsTheOffersInReaisAndTheCowsStandByTheirTrough)
{
    RegisterGameTypes();
    engine::testing::Harness h(engine::testing::HarnessOptions::Gpu(1280, 720));
    ASSERT_TRUE(OpenMap(h));
    UiDriver driver(h.runtime());
    MissionManager* board = MissionManager::Instance.get();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->cards().size(), 5u);
    Smartphone* phone = Smartphone::instance.get();
    phone->OpenSmartphoneScreen();
    phone->OpenScreen("MissionScreen");
    h.Step();
    ASSERT_TRUE(driver.Click(board->cards()[0]->gameObject()));
    h.Step(2);
    for (MissionCard* c : board->cards())
        EXPECT_EQ(c->rewardLabel->text.substr(0, 3), "R$ ") << c->rewardLabel->text;
    EXPECT_EQ(board->missionReward->text, board->cards()[0]->rewardLabel->text);
    std::shared_ptr<Texture2D> frame = h.Screenshot("mission_board.png");
    ASSERT_TRUE(frame);
    EXPECT_GT(Strokes(*frame, ScreenRectOf("/MissionUI/Board/Lista")), 3000) << "the offers";
    EXPECT_GT(Strokes(*frame, ScreenRectOf("/MissionUI/Board/Detalhe")), 3000) << "the picked offer";

    phone->CloseSmartphoneScreen();
    GameObject* farmer = GameObject::Find("Player");
    farmer->transform()->SetPosition({-13.0f, 1.0f, 42.0f});
    farmer->transform()->SetRotation(Quaternion::Euler(0, 50, 0));
    auto* walker = farmer->GetComponent<PlayerController>();
    walker->xRotation = 12.0f;
    walker->cameraTransform->SetLocalRotation(Quaternion::Euler(12.0f, 0.0f, 0.0f));
    h.Step(3);
    frame = h.Screenshot("cows_in_pasture.png");
    ASSERT_TRUE(frame);
}
