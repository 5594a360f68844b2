/*
 * Drives the ad code against a scripted ad network and scripted random numbers, and reads the
 * outcome from the placeholder on screen, the log and the event counters. Build assembles the
 * scene's ad objects while inactive, switches them on and waits for the rewarded ad to load or
 * fail; ShowAdsDirect or a direct call on the manager then shows something. Network scripts and
 * the random source outlive a test, so they are reset when it ends, and a network script must be
 * in place before Build.
 */
#include <gtest/gtest.h>

#include "engine/platform/Ads.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/text/Random.h"
#include "menus/Advertising.h"

using namespace engine;

namespace
{
// Random numbers that make Range(0, 11) give a and Range(0, 2) give b, in that order.
void ScriptRandom(int a, int b)
{
    // Each value is the middle of its slot when a draw is read as a fraction of 2^32. For a = 5 it
    // is 5.5/11, or 0x80000000, which times 11 gives 5.5 and so 5; b uses 0.75 or 0.25, which
    // times 2 give 1.5 or 0.5.
    auto left = std::make_shared<std::vector<std::uint32_t>>(std::vector<std::uint32_t>{
        static_cast<std::uint32_t>(((static_cast<std::uint64_t>(a) << 32) + (1ull << 31)) / 11),
        b ? 0xC0000000u : 0x40000000u});
    // The queue is held by shared pointer, so copies of the callable go on consuming the same two
    // values.
    Random::SetSource(
        [left]
        {
            if (left->empty())
                return 0u;
            const std::uint32_t v = left->front();
            left->erase(left->begin());
            return v;
        });
}

TEST(ShowAdsChoice, TheTwoDrawsPickOneOfFourAds)
{
    const struct
    {
        // The cases sit on the edges of the first draw's halves: 0 and 5 lead to ad 0 or 1, 6 and
        // 10 to ad 2 or 3. The second draw picks within the half, with b = 1 giving the lower
        // number.
        int a, b, ad;
    } cases[] = {{0, 1, 0}, {5, 1, 0}, {0, 0, 1}, {5, 0, 1}, {6, 1, 2}, {10, 1, 2}, {6, 0, 3}, {10, 0, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(ShowAds::Choice(c.a, c.b), c.ad) << c.a << "," << c.b;
}

class AdsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        adnet::ClearScripts();
        h.NewScene();
    }
    void TearDown() override
    {
        Random::SetSource({});
        adnet::ClearScripts();
    }
    // The scene's ads: the events, the first network's manager and the second network's components.
    void Build(bool secondNetwork = true, bool bannerOnStart = false)
    {
        GameObject* ads = GameObject::Create("Ads");
        // Inactive while it is put together, so the flag and unit id are set and ShowAds is
        // attached before the manager starts.
        ads->SetActive(false);
        events = ads->AddComponent<AdsEvents>();
        events->OnAdsRewardedSucess.AddListener([this](const Variant&) { ++rewardedSuccess; });
        events->OnAdsPaid.AddListener([this](const Variant&) { ++paid; });
        events->OnAdsImpressionRecorded.AddListener([this](const Variant&) { ++impressions; });
        manager = ads->AddComponent<AdNetworkAManager>();
        manager->loadOnStart = bannerOnStart;
        manager->bannerAdUnitId = "banner-unit";
        if (secondNetwork)
        {
            GameObject* b = GameObject::Create("SecondNetwork");
            b->AddComponent<AdsInitializer>();
            b->AddComponent<BannerAdsB>();
            b->AddComponent<InterstitialAdsB>();
            b->AddComponent<RewardedAdsB>();
        }
        show = ads->AddComponent<ShowAds>();
        ads->SetActive(true);
        ASSERT_GE(h.StepUntil([this] { return manager->rewardedAd() || h.LogContains("Rewarded ad failed"); }, 30.0),
                  0);
    }
    std::string OnScreen() { return AdPlaceholder::Current() ? AdPlaceholder::Current()->text() : ""; }

    engine::testing::Harness h;
    AdsEvents* events = nullptr;
    AdNetworkAManager* manager = nullptr;
    ShowAds* show = nullptr;
    int rewardedSuccess = 0, paid = 0, impressions = 0;
};

TEST_F(AdsTest, CountdownsOfZeroAndThreeSeconds)
{
    Build();
    // Draws 0, 0 choose ad 1, the second network's rewarded one. Even a countdown of 0 shows
    // nothing within the call itself; the next step does.
    ScriptRandom(0, 0);
    show->ShowAdsDirect(0);
    EXPECT_EQ(OnScreen(), "");
    h.Step();
    EXPECT_EQ(OnScreen(), "Anúncio com recompensa (rede 2)");
    AdPlaceholder::Current()->Close();
    h.Step();

    ScriptRandom(10, 0);
    show->ShowAdsDirect(3);
    h.StepSeconds(2.9f);
    EXPECT_EQ(OnScreen(), "");
    h.StepSeconds(0.2f);
    EXPECT_EQ(OnScreen(), "Anúncio intersticial (rede 2)");
    EXPECT_TRUE(h.LogContains("RND: 10"));
}

TEST_F(AdsTest, InterstitialLoadsOnceShowsAndIsThenNotReady)
{
    Build();
    EXPECT_TRUE(h.LogContains("Ad network initialized successfully"));
    EXPECT_TRUE(h.LogContains("Interstitial ad loaded with response : "));
    // The count is 1 before an ad has been shown, so it comes from the load; it is still 1 at the
    // end because showing an interstitial adds nothing.
    EXPECT_EQ(rewardedSuccess, 1);
    ScriptRandom(3, 1);
    show->ShowAdsDirect(0);
    h.Step(3);
    EXPECT_EQ(OnScreen(), "Anúncio intersticial (rede 1)");
    EXPECT_TRUE(h.LogContains("Showing interstitial ad."));
    EXPECT_EQ(impressions, 1);
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(h.LogContains("Interstitial ad paid 1000 BRL."));
    AdPlaceholder::Current()->Close();
    h.Step();
    EXPECT_EQ(OnScreen(), "");
    EXPECT_TRUE(h.LogContains("Interstitial ad full screen content closed."));
    // Showing used up the loaded interstitial and closing it did not make another ready, so this
    // call just logs.
    manager->ShowInterstitialAd();
    EXPECT_TRUE(h.LogContains("Interstitial ad is not ready yet."));
    EXPECT_EQ(rewardedSuccess, 1);
}

TEST_F(AdsTest, RewardedAdReportsOnlyOnceTheRewardIsEarnedThenFailsNextTime)
{
    Build();
    manager->ShowReawardAd();
    h.Step(2);
    EXPECT_EQ(OnScreen(), "Anúncio com recompensa (rede 1)");
    EXPECT_EQ(paid, 0) << "its events are hooked only after the reward";
    AdPlaceholder::Current()->Close();
    h.Step();
    EXPECT_TRUE(h.LogContains("Rewarded ad rewarded the user. Type: coins, amount: 10."));
    EXPECT_TRUE(h.LogContains("Sucess Reward loaded!"));
    manager->ShowReawardAd();
    EXPECT_TRUE(h.LogContains("Failed to Load Reward"));
    EXPECT_EQ(OnScreen(), "");
}

TEST_F(AdsTest, LoadsFollowTheUnitIdsAndTheStartFlag)
{
    // Build starts the load, so the failure is scripted first. Build also leaves the interstitial
    // id alone, so this is the manager's own default.
    adnet::ScriptUnit("test-interstitial", {"sem conexão", false});
    Build(true, true);
    EXPECT_EQ(adnet::LiveBanners(), 1);
    EXPECT_NE(GameObject::Find("BANNER(Clone)"), nullptr);
    EXPECT_TRUE(h.LogContains("interstitial ad failed to load an ad with error : sem conexão"));
    manager->ShowInterstitialAd();
    EXPECT_TRUE(h.LogContains("Interstitial ad is not ready yet."));
    Destroy(manager);
    h.Step();
    EXPECT_EQ(adnet::LiveBanners(), 0);

    h.NewScene();
    GameObject* go = GameObject::Create("Ads");
    go->SetActive(false);
    auto* quiet = go->AddComponent<AdNetworkAManager>();
    quiet->bannerAdUnitId = "banner-unit";
    quiet->interstitialAdUnitId = "";
    quiet->rewardedAdAdUnitId = "";
    // Cleared before activation so that the log lines of the earlier Build cannot satisfy or spoil
    // the checks below.
    h.ClearLog();
    go->SetActive(true);
    h.Step(3);
    EXPECT_TRUE(h.LogContains("Ad network initialized successfully"));
    EXPECT_FALSE(h.LogContains("Loading the interstitial ad."));
    EXPECT_FALSE(h.LogContains("Loading the rewarded ad."));
    EXPECT_EQ(adnet::LiveBanners(), 0) << "no banner without loadOnStart";
}

TEST_F(AdsTest, MissingSecondNetworkComponentsAreSkippedWithALogLine)
{
    Build(false);
    ScriptRandom(2, 0);
    show->ShowAdsDirect(0);
    h.Step();
    EXPECT_EQ(OnScreen(), "");
    EXPECT_TRUE(h.LogContains("Sem o anúncio com recompensa da segunda rede na cena"));
}

TEST_F(AdsTest, BillboardTakesTheBannersPictureAfterSeventeenSeconds)
{
    GameObject* board = GameObject::Create("Painel");
    auto* renderer = board->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(std::make_shared<Material>("Standard"));
    auto* b3d = board->AddComponent<Banner3D>();
    b3d->banner3D = renderer;
    Build(true, true);
    // Build steps frames after the board exists, so its timer may already run; 16 and 17.2 seconds
    // past Build lie on either side of the change.
    h.StepSeconds(16.0f);
    EXPECT_EQ(renderer->sharedMaterial()->mainTexture(), nullptr);
    h.StepSeconds(1.2f);
    Image* picture = GameObject::Find("BANNER(Clone)")->GetComponentInChildren<Image>(true);
    ASSERT_NE(picture, nullptr);
    // The banner's own picture is switched off once the board has taken its texture.
    EXPECT_FALSE(picture->enabled());
    EXPECT_EQ(renderer->material()->mainTexture(), picture->texture);

    // Without a banner the billboard keeps its own material.
    h.NewScene();
    GameObject* lone = GameObject::Create("Painel");
    auto* r2 = lone->AddComponent<MeshRenderer>();
    r2->SetSharedMaterial(std::make_shared<Material>("Standard"));
    lone->AddComponent<Banner3D>()->banner3D = r2;
    h.StepSeconds(18.0f);
    EXPECT_EQ(r2->sharedMaterial()->mainTexture(), nullptr);
    EXPECT_TRUE(h.LogContains("Nenhum banner na tela"));
}
} // namespace
