#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/Ads.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

/// Scene events the ads raise; their listeners are set in the scene.
class AdsEvents : public engine::Behaviour
{
    ENGINE_COMPONENT(AdsEvents, engine::Behaviour)
  public:
    static inline engine::Ref<AdsEvents> Instance;
    engine::PersistentEvent OnAdsRewardedSucess;
    engine::PersistentEvent OnAdsRewardedFailed;
    engine::PersistentEvent OnAdsImpressionRecorded;
    engine::PersistentEvent OnAdsPaid;
    engine::PersistentEvent OnAdsClicked;
    static void Reflect(engine::TypeInfo<AdsEvents>& type);

  protected:
    void Awake() override { Instance = this; }
};

/// The first ad network: initialises its SDK, loads a banner, an interstitial and a rewarded ad once, shows
/// them on request and turns the SDK's callbacks into log lines and `AdsEvents`.
class AdNetworkAManager : public engine::Behaviour
{
    ENGINE_COMPONENT(AdNetworkAManager, engine::Behaviour)
  public:
    static inline engine::Ref<AdNetworkAManager> Instance;
    std::string _adUnitId = "app-id-placeholder";
    std::string bannerAdUnitId = "unused";
    std::string interstitialAdUnitId = "test-interstitial";
    std::string rewardedAdAdUnitId = "test-rewarded";
    std::function<void()> onRewardedAdCompletedCallback;
    std::function<void()> onRewardedAdFailedCallback;
    bool loadOnStart = false;

    static void Reflect(engine::TypeInfo<AdNetworkAManager>& type);

    void LoadBannerAd();
    void LoadInterstitialAd();
    void LoadRewardedAd();
    void ShowInterstitialAd();
    void ShowReawardAd();
    void ShowRewardedAd(std::function<void()> onAdCompleted, std::function<void()> onAdFailed);
    void OnAdRewardSucess();
    void OnAdRewardFailed();

    const std::shared_ptr<engine::adnet::InterstitialAd>& interstitialAd() const { return interstitialAd_; }
    const std::shared_ptr<engine::adnet::RewardedAd>& rewardedAd() const { return rewardedAd_; }
    const std::unique_ptr<engine::adnet::BannerView>& bannerAd() const { return bannerAd_; }

  protected:
    void Awake() override { Instance = this; }
    void Start() override;
    void OnDestroy() override;

  private:
    void Hook(engine::adnet::FullScreenAd& ad, const std::string& kind);
    std::unique_ptr<engine::adnet::BannerView> bannerAd_;
    std::shared_ptr<engine::adnet::InterstitialAd> interstitialAd_;
    std::shared_ptr<engine::adnet::RewardedAd> rewardedAd_;
};

/// The interface's entry: after a countdown, one of four full-screen ads of the two networks at random.
class ShowAds : public engine::Behaviour
{
    ENGINE_COMPONENT(ShowAds, engine::Behaviour)
  public:
    static inline engine::Ref<ShowAds> Instance;
    engine::Ref<engine::AdsInitializer> adsInitializer;
    engine::Ref<engine::RewardedAdsB> rewardedAds;
    engine::Ref<engine::InterstitialAdsB> interstitialAds;
    engine::Ref<engine::BannerAdsB> bannerAds;
    bool showAtStart = false;

    static void Reflect(engine::TypeInfo<ShowAds>& type);
    void ShowAdsDirect(int time);
    /// Which ad (a, b) picks: 0 first network's interstitial, 1 second's rewarded, 2 first's rewarded,
    /// 3 second's interstitial.
    static int Choice(int a, int b);

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Routine Countdown(int time);
};

/// Copies the banner's picture onto a billboard in the world.
class Banner3D : public engine::Behaviour
{
    ENGINE_COMPONENT(Banner3D, engine::Behaviour)
  public:
    engine::Ref<engine::GameObject> canvas;
    engine::Ref<engine::Image> realBanner;
    engine::Ref<engine::Renderer> banner3D;
    static void Reflect(engine::TypeInfo<Banner3D>& type);
    void FindBanner();
    void CopyBanner();

  protected:
    void Start() override;
};
