#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "economy/DebitCard.h"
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

void Keep(RenderModule& render, const engine::testing::Harness& h, const std::string& name)
{
    const std::string file = h.dataDir() + "/" + name;
    ASSERT_TRUE(render.SaveScreenshot(file));
    if (const char* keep = std::getenv("LAVOURA_SCREENSHOT_DIR"))
        std::filesystem::copy_file(file, std::string(keep) + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
}
} // namespace

// The dealer's store screen with the tractor's instalment table, and the phone's debt list, drawn on the
// default map: both carry their Portuguese texts and Brazilian currency.
TEST(EconomyScreenshot, TheStoreScreenAndThePhonesDebtListDrawTheirTexts)
{
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    RegisterGameTypes();
    Screen::width = 1280;
    Screen::height = 720;
    engine::testing::HarnessOptions o;
    o.headless = false;
    engine::testing::Harness h(o);
    auto* render = h.runtime().GetModule<RenderModule>();
    ASSERT_TRUE(render && render->hasGpu()) << "no OpenGL context on SDL_VIDEODRIVER=offscreen";
    ASSERT_TRUE(h.LoadScene("Duver Odov"));
    ASSERT_GE(h.StepUntil([] { return FarmManager::instance && !FarmManager::instance->isSaving; }), 0);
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
    Keep(*render, h, "store_screen.png");
    std::shared_ptr<Texture2D> frame = render->ReadFrame();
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
    Keep(*render, h, "phone_debts.png");
    frame = render->ReadFrame();
    ASSERT_TRUE(frame);
    EXPECT_GT(Strokes(*frame, ScreenRectOf("/PhoneUI/Phone/WalletScreen/DebtView")), 1000) << "the debt row";
    EXPECT_GT(Strokes(*frame, ScreenRectOf("/PhoneUI/Phone/Money")), 200) << "the balance";
}
