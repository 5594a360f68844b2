/*
 * Loads banner, interstitial and rewarded ads from one network, and after a countdown picks at
 * random which of two networks shows an ad. Loaded ads wait in the manager until a show call asks
 * for them, and their events are logged and passed on to the scene through AdsEvents. Callbacks
 * hold a Ref to the manager and resolve it on arrival, because the manager may be gone by then.
 * Separately, Banner3D copies the texture of the on-screen banner onto a panel in the world.
 */
#include "menus/Advertising.h"

#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/text/Format.h"
#include "engine/text/Random.h"
#include "engine/ui/Canvas.h"

using namespace engine;
using namespace engine::adnet;

void AdsEvents::Reflect(TypeInfo<AdsEvents>& type)
{
    type.Field("OnAdsRewardedSucess", &AdsEvents::OnAdsRewardedSucess)
        .Field("OnAdsRewardedFailed", &AdsEvents::OnAdsRewardedFailed)
        .Field("OnAdsImpressionRecorded", &AdsEvents::OnAdsImpressionRecorded)
        .Field("OnAdsPaid", &AdsEvents::OnAdsPaid)
        .Field("OnAdsClicked", &AdsEvents::OnAdsClicked);
}

namespace
{
// The member pointer selects which event to raise on the current AdsEvents; without an instance
// the call does nothing.
void Raise(PersistentEvent AdsEvents::*event)
{
    if (AdsEvents* e = AdsEvents::Instance.get())
        (e->*event).Invoke();
}
// The log line of a finished load; true when an ad came.
bool Loaded(const std::string& kind, const std::string& failKind, const FullScreenAd* ad, const AdError* error)
{
    // A missing ad counts as a failure even without an error, so the message must not read error
    // unchecked.
    if (error || !ad)
    {
        Log::Error(failKind +
                   " failed to load an ad with error : " + (error ? error->message : std::string("sem anúncio")));
        return false;
    }
    Log::Info(kind + " loaded with response : " + ad->GetResponseInfo());
    return true;
}
} // namespace

void AdNetworkAManager::Reflect(TypeInfo<AdNetworkAManager>& type)
{
    type.Field("_adUnitId", &AdNetworkAManager::_adUnitId)
        .Field("bannerAdUnitId", &AdNetworkAManager::bannerAdUnitId)
        .Field("interstitialAdUnitId", &AdNetworkAManager::interstitialAdUnitId)
        .Field("rewardedAdAdUnitId", &AdNetworkAManager::rewardedAdAdUnitId)
        .Field("loadOnStart", &AdNetworkAManager::loadOnStart);
    type.Method("ShowInterstitialAd", &AdNetworkAManager::ShowInterstitialAd)
        .Method("ShowReawardAd", &AdNetworkAManager::ShowReawardAd);
}

void AdNetworkAManager::Start()
{
    // The lambda holds a Ref instead of a bare this, since initialization may finish after the
    // manager is destroyed.
    Ref<AdNetworkAManager> self = this;
    adnet::Initialize(
        [self]
        {
            AdNetworkAManager* m = self.get();
            if (!m)
                return;
            Log::Info("Ad network initialized successfully");
            // An empty unit ID leaves that kind of ad unloaded. loadOnStart holds back the banner
            // alone; the other two load whatever its value.
            if (!m->bannerAdUnitId.empty() && m->loadOnStart)
                m->LoadBannerAd();
            if (!m->interstitialAdUnitId.empty())
                m->LoadInterstitialAd();
            if (!m->rewardedAdAdUnitId.empty())
                m->LoadRewardedAd();
        });
}

void AdNetworkAManager::OnDestroy()
{
    if (bannerAd_)
        bannerAd_->Destroy();
    if (interstitialAd_)
        interstitialAd_->Destroy();
    bannerAd_.reset();
    interstitialAd_.reset();
    // Instance is cleared only if it still points here, so a manager that has taken over keeps its
    // place.
    if (Instance.get() == this)
        Instance = nullptr;
}

void AdNetworkAManager::LoadBannerAd()
{
    bannerAd_ = std::make_unique<BannerView>(bannerAdUnitId);
    bannerAd_->LoadAd(AdRequest{});
}

void AdNetworkAManager::LoadInterstitialAd()
{
    // The old ad is given up before the new request, so until the load succeeds ShowInterstitialAd
    // reports that none is ready.
    if (interstitialAd_)
    {
        interstitialAd_->Destroy();
        interstitialAd_.reset();
    }
    Log::Info("Loading the interstitial ad.");
    Ref<AdNetworkAManager> self = this;
    InterstitialAd::Load(interstitialAdUnitId, AdRequest{{"fazenda"}},
                         [self](std::shared_ptr<InterstitialAd> ad, const AdError* error)
                         {
                             AdNetworkAManager* m = self.get();
                             if (!m || !Loaded("Interstitial ad", "interstitial ad", ad.get(), error))
                                 return;
                             // Storing the shared pointer keeps the ad alive after this callback
                             // returns.
                             m->interstitialAd_ = ad;
                             if (ad->CanShowAd())
                                 Raise(&AdsEvents::OnAdsRewardedSucess);
                             m->Hook(*ad, "Interstitial ad");
                         });
}

void AdNetworkAManager::LoadRewardedAd()
{
    Log::Info("Loading the rewarded ad.");
    Ref<AdNetworkAManager> self = this;
    RewardedAd::Load(rewardedAdAdUnitId, AdRequest{},
                     [self](std::shared_ptr<RewardedAd> ad, const AdError* error)
                     {
                         AdNetworkAManager* m = self.get();
                         // rewardedAd_ changes only on success, so a failed load leaves an earlier
                         // ad in place.
                         if (m && Loaded("Rewarded ad", "Rewarded ad", ad.get(), error))
                             m->rewardedAd_ = ad;
                     });
}

// The handlers run long after this call, so they capture kind by value. They don't touch the
// manager, and so need no Ref to it.
void AdNetworkAManager::Hook(FullScreenAd& ad, const std::string& kind)
{
    ad.events.OnAdPaid = [kind](const AdValue& v)
    {
        // kind becomes part of the format string and must not contain braces. With "Interstitial
        // ad", a value of 1200 and USD, the line reads "Interstitial ad paid 1200 USD."
        Log::Info(
            Format(Culture::Invariant(), kind + " paid {0} {1}.", static_cast<std::int64_t>(v.value), v.currencyCode));
        Raise(&AdsEvents::OnAdsPaid);
    };
    ad.events.OnAdImpressionRecorded = [kind]
    {
        Log::Info(kind + " recorded an impression.");
        Raise(&AdsEvents::OnAdsImpressionRecorded);
    };
    ad.events.OnAdClicked = [kind]
    {
        Log::Info(kind + " was clicked.");
        Raise(&AdsEvents::OnAdsClicked);
    };
    ad.events.OnAdFullScreenContentOpened = [kind] { Log::Info(kind + " full screen content opened."); };
    ad.events.OnAdFullScreenContentClosed = [kind] { Log::Info(kind + " full screen content closed."); };
    ad.events.OnAdFullScreenContentFailed = [kind](const AdError& e)
    { Log::Error(kind + " failed to open full screen content with error : " + e.message); };
}

void AdNetworkAManager::ShowInterstitialAd()
{
    // Having an ad is not enough: a loaded one may no longer be showable, so it is asked just
    // before showing.
    if (interstitialAd_ && interstitialAd_->CanShowAd())
    {
        Log::Info("Showing interstitial ad.");
        interstitialAd_->Show();
        return;
    }
    Log::Error("Interstitial ad is not ready yet.");
}

// Gives ShowRewardedAd its two callbacks, so the reflected method takes no arguments and can be
// called by name.
void AdNetworkAManager::ShowReawardAd()
{
    Ref<AdNetworkAManager> self = this;
    ShowRewardedAd(
        [self]
        {
            if (AdNetworkAManager* m = self.get())
                m->OnAdRewardSucess();
        },
        [self]
        {
            if (AdNetworkAManager* m = self.get())
                m->OnAdRewardFailed();
        });
}

void AdNetworkAManager::ShowRewardedAd(std::function<void()> onAdCompleted, std::function<void()> onAdFailed)
{
    // With a showable ad, onAdCompleted is kept until the reward arrives and onAdFailed is not
    // used. Otherwise onAdFailed runs before this method returns and onAdCompleted is dropped.
    if (rewardedAd_ && rewardedAd_->CanShowAd())
    {
        onRewardedAdCompletedCallback = std::move(onAdCompleted);
        Ref<AdNetworkAManager> self = this;
        // The ad is given this callback, so a shared pointer captured in it could make the ad keep
        // itself alive.
        std::weak_ptr<RewardedAd> weak = rewardedAd_;
        rewardedAd_->Show(
            [self, weak](const Reward& reward)
            {
                AdNetworkAManager* m = self.get();
                if (!m)
                    return;
                Log::Info(Format(Culture::Invariant(), "Rewarded ad rewarded the user. Type: {0}, amount: {1}.",
                                 reward.type, reward.amount));
                if (m->onRewardedAdCompletedCallback)
                    m->onRewardedAdCompletedCallback();
                if (auto ad = weak.lock())
                    m->Hook(*ad, "Rewarded ad");
            });
        return;
    }
    onRewardedAdFailedCallback = std::move(onAdFailed);
    if (onRewardedAdFailedCallback)
        onRewardedAdFailedCallback();
}

void AdNetworkAManager::OnAdRewardSucess() { Log::Info("Sucess Reward loaded!"); }
void AdNetworkAManager::OnAdRewardFailed() { Log::Info("Failed to Load Reward"); }

void ShowAds::Reflect(TypeInfo<ShowAds>& type)
{
    type.Field("adsInitializer", &ShowAds::adsInitializer).Field("showAtStart", &ShowAds::showAtStart);
    type.Method("ShowAdsDirect", &ShowAds::ShowAdsDirect);
}

void ShowAds::Awake()
{
    Instance = this;
    // The second network's components are looked up once, here; those that are missing stay null,
    // and the code that shows them tests for that.
    rewardedAds = FindObjectOfType<RewardedAdsB>();
    interstitialAds = FindObjectOfType<InterstitialAdsB>();
    bannerAds = FindObjectOfType<BannerAdsB>();
}

void ShowAds::Start()
{
    if (!showAtStart)
        return;
    if (BannerAdsB* b = bannerAds.get())
        b->ShowBannerAd();
    else
        Log::Warning("Sem o banner da segunda rede na cena: nada a mostrar.");
}

void ShowAds::ShowAdsDirect(int time) { StartCoroutine(Countdown(time)); }

// b chooses the network: 1 gives the first, anything else the second. a chooses the pairing: up to
// 5 it is the first's interstitial or the second's rewarded ad, above 5 the reverse. So a = 3, b =
// 1 gives 0, and a = 8, b = 0 gives 3.
int ShowAds::Choice(int a, int b)
{
    if (a <= 5)
        return b == 1 ? 0 : 1;
    return b == 1 ? 2 : 3;
}

Routine ShowAds::Countdown(int time)
{
    // A time of 3 waits three separate seconds; zero or a negative time skips the loop.
    while (time > 0)
    {
        co_await WaitForSeconds(1.0f);
        --time;
    }
    // Even without a countdown a frame passes first, so the ad isn't shown from inside the
    // caller's own call.
    co_await NextFrame{};
    const int a = Random::Range(0, 11);
    const int b = Random::Range(0, 2);
    Log::Info(Format(Culture::Invariant(), "RND: {0}", a));
    switch (Choice(a, b))
    {
    case 0:
        // The manager is looked up at the moment of showing, unlike the second network's
        // components, which were found in Awake.
        if (AdNetworkAManager* m = AdNetworkAManager::Instance.get())
            m->ShowInterstitialAd();
        else
            Log::Warning("Sem o gerente da primeira rede na cena: anúncio não mostrado.");
        break;
    case 1:
        if (RewardedAdsB* r = rewardedAds.get())
            r->ShowAd();
        else
            Log::Warning("Sem o anúncio com recompensa da segunda rede na cena: anúncio não mostrado.");
        break;
    case 2:
        if (AdNetworkAManager* m = AdNetworkAManager::Instance.get())
            m->ShowReawardAd();
        else
            Log::Warning("Sem o gerente da primeira rede na cena: anúncio não mostrado.");
        break;
    // Choice returns 0 to 3, so this branch handles 3.
    default:
        if (InterstitialAdsB* i = interstitialAds.get())
            i->ShowAd();
        else
            Log::Warning("Sem o intersticial da segunda rede na cena: anúncio não mostrado.");
        break;
    }
}

void Banner3D::Reflect(TypeInfo<Banner3D>& type)
{
    type.Field("canvas", &Banner3D::canvas)
        .Field("realBanner", &Banner3D::realBanner)
        .Field("banner3D", &Banner3D::banner3D);
    type.Method("FindBanner", &Banner3D::FindBanner).Method("CopyBanner", &Banner3D::CopyBanner);
}

// One attempt is made, 15 seconds after the start; a banner that appears later is not picked up
// unless FindBanner is called again.
void Banner3D::Start() { Invoke("FindBanner", 15.0f); }

void Banner3D::FindBanner()
{
    // The search goes by object name, which must match exactly; the Canvas test then turns away an
    // unrelated object with the same name.
    GameObject* banner = GameObject::Find("BANNER(Clone)");
    if (!banner || !banner->GetComponent<Canvas>())
    {
        Log::Info("Nenhum banner na tela: o painel fica como está.");
        return;
    }
    canvas = banner;
    realBanner = banner->GetComponentInChildren<Image>();
    // The copy waits two more seconds, and CopyBanner checks for the texture itself, as the image
    // may not have one yet.
    Invoke("CopyBanner", 2.0f);
}

void Banner3D::CopyBanner()
{
    // The Ref is resolved again because the banner may have been removed during the wait.
    Image* image = realBanner.get();
    if (!image || !image->texture)
    {
        Log::Warning("Banner sem imagem: o painel fica como está.");
        return;
    }
    image->SetEnabled(false);
    if (Renderer* r = banner3D.get())
        r->material()->SetMainTexture(image->texture);
    else
        Log::Warning("Banner3D sem o seu painel: nada a copiar.");
}
