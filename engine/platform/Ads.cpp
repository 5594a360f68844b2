/*
 * Plays the part of two ad networks and an asset-pack store without any network traffic.
 * Full-screen ads of both networks end up in one placeholder window, tracked by a single shared
 * slot, so showing one closes whichever was open. Loads, events and download steps are posted to
 * the main loop, so callers get those answers after their call has returned. Posted work that must
 * not prolong an object's life holds it weakly and stops once it is gone. Unit scripts and the
 * banner count are process-wide state, which stays until it is cleared or the banners are
 * destroyed.
 */
#include "engine/platform/Ads.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/Platform.h"
#include "engine/platform/PlatformModule.h"
#include "engine/reflect/JsonText.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Paths.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine
{
namespace
{
// The slot is a function-local static, built on first use, so it does not depend on the
// initialisation order of other globals.
Ref<AdPlaceholder>& CurrentAd()
{
    static Ref<AdPlaceholder> r;
    return r;
}
std::map<std::string, adnet::UnitScript>& Scripts()
{
    static std::map<std::string, adnet::UnitScript> m;
    return m;
}
int& Banners()
{
    static int n = 0;
    return n;
}
} // namespace

void AdPlaceholder::Reflect(TypeInfo<AdPlaceholder>&) {}

void AdPlaceholder::Show(const std::string& text, std::function<void()> onClosed)
{
    // The old ad closes first, so its onClosed has already run when the new window is created and
    // takes the slot.
    if (AdPlaceholder* old = Current())
        old->Close();
    GameObject* go = GameObject::Create("AdPlaceholder");
    auto* ad = go->AddComponent<AdPlaceholder>();
    ad->text_ = text;
    ad->onClosed_ = std::move(onClosed);
    CurrentAd() = ad;
    Log::Info("Anúncio na tela: " + text);
}

AdPlaceholder* AdPlaceholder::Current()
{
    AdPlaceholder* a = CurrentAd().get();
    // An ad whose destruction has been requested counts as gone, even while the object still
    // exists.
    return a && !a->destroyPending() ? a : nullptr;
}

void AdPlaceholder::Close()
{
    // The callback is moved out and the slot emptied before it runs, so it may open another ad at
    // once, and a second Close finds nothing left to call.
    auto done = std::move(onClosed_);
    onClosed_ = nullptr;
    if (CurrentAd().get() == this)
        CurrentAd() = nullptr;
    Destroy(gameObject());
    if (done)
        done();
}

// Covers an ad destroyed without Close: the slot is released but onClosed_ is not run. The
// comparison keeps a late destruction from clearing the slot of a newer ad.
void AdPlaceholder::OnDestroy()
{
    if (CurrentAd().get() == this)
        CurrentAd() = nullptr;
}

void AdPlaceholder::OnGUI()
{
    GUI::Window(
        4712, Rect(200, 120, 880, 480),
        [this](int)
        {
            GUI::Label(Rect(20, 60, 840, 300), text_);
            if (GUI::Button(Rect(740, 420, 120, 40), "Fechar"))
                Close();
        },
        "Anúncio");
}

namespace adnet
{
struct AdAccess
{
    static void Load(std::shared_ptr<FullScreenAd> ad, const std::string& unitId,
                     std::function<void(const AdError*)> done)
    {
        ad->unitId_ = unitId;
        // The script is copied when the load is requested, so a ScriptUnit call made before the
        // answer does not alter it. An unscripted unit gets the defaults and loads successfully.
        auto script = Scripts().count(unitId) ? Scripts()[unitId] : UnitScript{};
        // The answer comes a frame later, as a network's would.
        platform::Post(ProcessToken(),
                       [ad, script, done]
                       {
                           if (!script.failText.empty())
                           {
                               // The error lives on this stack frame, so the pointer given to done
                               // is valid only during the call; keep a copy of the message, not
                               // the pointer.
                               AdError e{script.failText};
                               done(&e);
                               return;
                           }
                           // Set before done runs, so the callback can already show the ad.
                           ad->loaded_ = true;
                           done(nullptr);
                       });
    }
    static void Show(const std::shared_ptr<FullScreenAd>& ad, const std::string& text,
                     std::function<void()> beforeClose)
    {
        // The window and the posted events hold the ad weakly: once its owner drops it or calls
        // Destroy, the remaining events and the reward are skipped.
        std::weak_ptr<FullScreenAd> weak = ad;
        // Unlike failText, failToShow is read at show time, so scripting it after the load still
        // takes effect. A refusal leaves shown_ untouched, so an ad refused by its script can be
        // tried again.
        if (!ad->CanShowAd() || Scripts()[ad->unitId_].failToShow)
        {
            platform::Post(ad,
                           [weak]
                           {
                               if (auto a = weak.lock(); a && !a->destroyed() && a->events.OnAdFullScreenContentFailed)
                                   a->events.OnAdFullScreenContentFailed(AdError{"não pôde ser mostrado"});
                           });
            return;
        }
        // An ad can be shown once; from here CanShowAd is false, and another Show ends in the
        // failed event.
        ad->shown_ = true;
        AdPlaceholder::Show(text,
                            [weak, beforeClose]
                            {
                                auto a = weak.lock();
                                if (!a || a->destroyed())
                                    return;
                                // The reward comes before the closed event, so a closed handler
                                // can rely on it having been given. Interstitials pass no
                                // beforeClose.
                                if (beforeClose)
                                    beforeClose();
                                if (a->events.OnAdFullScreenContentClosed)
                                    a->events.OnAdFullScreenContentClosed();
                            });
        platform::Post(ad,
                       [weak]
                       {
                           // The locked pointer keeps the ad alive through all three events, even
                           // if a handler drops the owner's last reference. Destruction is tested
                           // once, before the first of them.
                           auto a = weak.lock();
                           if (!a || a->destroyed())
                               return;
                           if (a->events.OnAdFullScreenContentOpened)
                               a->events.OnAdFullScreenContentOpened();
                           if (a->events.OnAdImpressionRecorded)
                               a->events.OnAdImpressionRecorded();
                           if (a->events.OnAdPaid)
                               a->events.OnAdPaid(AdValue{1000, "BRL"});
                       });
    }
};

void ScriptUnit(const std::string& unitId, UnitScript script) { Scripts()[unitId] = std::move(script); }
void ClearScripts() { Scripts().clear(); }

void Initialize(std::function<void()> onComplete) { platform::Post(ProcessToken(), std::move(onComplete)); }

void InterstitialAd::Load(const std::string& unitId, const AdRequest&,
                          std::function<void(std::shared_ptr<InterstitialAd>, const AdError*)> callback)
{
    auto ad = std::make_shared<InterstitialAd>();
    // The lambda owns the ad until the load answers, as the caller has no pointer to it yet. On
    // failure the callback gets null and the error, on success the ad and a null error.
    AdAccess::Load(ad, unitId, [ad, callback](const AdError* e) { callback(e ? nullptr : ad, e); });
}

// shared_from_this needs an ad already owned by a shared_ptr, as those made by Load are.
void InterstitialAd::Show() { AdAccess::Show(shared_from_this(), "Anúncio intersticial (rede 1)", nullptr); }

void RewardedAd::Load(const std::string& unitId, const AdRequest&,
                      std::function<void(std::shared_ptr<RewardedAd>, const AdError*)> callback)
{
    auto ad = std::make_shared<RewardedAd>();
    AdAccess::Load(ad, unitId, [ad, callback](const AdError* e) { callback(e ? nullptr : ad, e); });
}

void RewardedAd::Show(std::function<void(const Reward&)> onReward)
{
    // The reward is earned by watching to the end: it comes as the player closes the ad.
    AdAccess::Show(shared_from_this(), "Anúncio com recompensa (rede 1)",
                   [onReward]
                   {
                       if (onReward)
                           onReward(Reward{"coins", 10});
                   });
}

BannerView::BannerView(std::string unitId) : unitId_(std::move(unitId)) {}
BannerView::~BannerView() { Destroy(); }
void BannerView::LoadAd(const AdRequest&)
{
    // A repeated load is ignored until Destroy, so one view counts as one banner and owns one
    // object.
    if (loaded_)
        return;
    ++Banners();
    loaded_ = true;
    GameObject* go = GameObject::Create("BANNER(Clone)");
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->sortingOrder = 100;
    GameObject* pic = GameObject::Create("Banner", go->transform());
    auto* rt = pic->AddComponent<RectTransform>();
    // Both anchors and the pivot sit at the bottom centre, so the 320 by 50 picture rests on the
    // lower edge of its parent.
    rt->anchorMin = Vector2(0.5f, 0.0f);
    rt->anchorMax = Vector2(0.5f, 0.0f);
    rt->pivot = Vector2(0.5f, 0.0f);
    rt->sizeDelta = Vector2(320.0f, 50.0f);
    auto* image = pic->AddComponent<Image>();
    image->raycastTarget = false; // the stand-in advert takes no presses from the game beneath
    // The stand-in's advert: yellow and green stripes.
    auto tex = std::make_shared<Texture2D>(64, 10);
    // Stripes are 8 pixels wide: x 0 to 7 gives 0 and green, x 8 to 15 gives 1 and yellow, making
    // eight stripes over the 64 columns.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 64; ++x)
            tex->SetPixel(x, y, ((x / 8) % 2) ? Color(0.95f, 0.8f, 0.1f, 1) : Color(0.1f, 0.55f, 0.2f, 1));
    tex->Apply();
    image->texture = tex;
    object_ = go;
}
void BannerView::Destroy()
{
    // The flag guards the count, so calling Destroy by hand and again from the destructor
    // subtracts once.
    if (loaded_)
        --Banners();
    loaded_ = false;
    // The qualified name is needed because the member Destroy hides the engine's free function.
    if (GameObject* go = object_.get())
        engine::Destroy(go);
    object_ = nullptr;
}
int LiveBanners() { return Banners(); }
} // namespace adnet

void AdsInitializer::Reflect(TypeInfo<AdsInitializer>& type) { type.Field("gameId", &AdsInitializer::gameId); }
void BannerAdsB::Reflect(TypeInfo<BannerAdsB>&) {}
void InterstitialAdsB::Reflect(TypeInfo<InterstitialAdsB>&) {}
void RewardedAdsB::Reflect(TypeInfo<RewardedAdsB>&) {}

void BannerAdsB::ShowBannerAd()
{
    shown = true;
    Log::Info("Banner da rede 2 na tela.");
}
// With no close callback, closing merely removes the window. Since the slot is shared, this also
// closes an open ad of the first network.
void InterstitialAdsB::ShowAd() { AdPlaceholder::Show("Anúncio intersticial (rede 2)", nullptr); }
void RewardedAdsB::ShowAd() { AdPlaceholder::Show("Anúncio com recompensa (rede 2)", nullptr); }

// These names are also the accepted values of "error" in a pack script, so renaming one stops
// existing scripts from matching it.
const char* AssetPackErrorName(AssetPackError e)
{
    switch (e)
    {
    case AssetPackError::NoError:
        return "NoError";
    case AssetPackError::Unavailable:
        return "Unavailable";
    case AssetPackError::PackUnavailable:
        return "PackUnavailable";
    case AssetPackError::InvalidRequest:
        return "InvalidRequest";
    case AssetPackError::DownloadNotFound:
        return "DownloadNotFound";
    case AssetPackError::ApiNotAvailable:
        return "ApiNotAvailable";
    case AssetPackError::NetworkError:
        return "NetworkError";
    case AssetPackError::AccessDenied:
        return "AccessDenied";
    case AssetPackError::InsufficientStorage:
        return "InsufficientStorage";
    case AssetPackError::InternalError:
        return "InternalError";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "InternalError";
}

namespace
{
void Advance(const std::weak_ptr<AssetPackRequest>& weak);
}

std::shared_ptr<AssetPackRequest> AssetPackService::RetrieveAssetPack(const std::string& name)
{
    auto r = std::make_shared<AssetPackRequest>();
    r->name_ = name;
    const bool safeName = !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
    const std::filesystem::path script =
        std::filesystem::path(Paths::persistentDataPath()) / "asset_packs" / (name + ".json");
    std::ifstream in(script, std::ios::binary);
    if (!safeName || !in)
    {
        // Installed with the game: done when first asked.
        r->done_ = true;
        // The request is complete before the caller receives it, so IsDone must be checked right
        // away and not only after a wait.
        r->progress_ = 1.0f;
        return r;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc;
    std::string error;
    if (JsonText::Parse(text.str(), doc, error) && doc.is_object())
    {
        // Entries that are not numbers are skipped, and each remaining one takes one step.
        if (auto p = doc.find("progress"); p != doc.end() && p->is_array())
            for (const auto& v : *p)
                if (v.is_number())
                    r->steps_.push_back(v.get<float>());
        // The search starts at 1 to leave out NoError. An unknown name matches nothing, so the
        // download then ends without an error.
        if (auto e = doc.find("error"); e != doc.end() && e->is_string())
            for (int i = 1; i <= static_cast<int>(AssetPackError::InternalError); ++i)
                if (e->get<std::string>() == AssetPackErrorName(static_cast<AssetPackError>(i)))
                    r->endError_ = static_cast<AssetPackError>(i);
    }
    else
        Log::Warning("Roteiro de pacote ilegível: " + script.string());
    Advance(r);
    return r;
}

namespace
{
// Each posted call makes one step and posts the next until the request is done. Only a weak
// pointer is carried along, so dropping the request ends the chain.
void Advance(const std::weak_ptr<AssetPackRequest>& weak)
{
    platform::Post(ProcessToken(),
                   [weak]
                   {
                       auto r = weak.lock();
                       if (!r)
                           return;
                       AssetPackService::Step(*r);
                       if (!r->IsDone())
                           Advance(weak);
                   });
}
} // namespace

void AssetPackService::Step(AssetPackRequest& r)
{
    // With progress [0.1, 0.5], two steps report 0.1 and 0.5 and a third sets the error and done_.
    // Progress then stays at 0.5, so completion must be read from IsDone.
    if (r.next_ < r.steps_.size())
    {
        r.progress_ = r.steps_[r.next_++];
        return;
    }
    r.error_ = r.endError_;
    r.done_ = true;
}
} // namespace engine
